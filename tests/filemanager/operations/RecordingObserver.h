#pragma once

// Stands for the screen of the file operations: records what an operation
// reports, answers its questions as told, and lets a test act at a point of
// the run (as the run starts, at a file's percentage). It makes no widget.

#include "ZOperationControl.h"
#include "ZOperationObserver.h"

#include <QStringList>

#include <functional>

struct RecordingObserver : ZOperationObserver
{
    // What was reported, in order: "start <title>", "text <text>", "source",
    // "file", "end", "ask <name> <title>", "tell <name> <title>", "name <title>";
    // the percentages only in percents.
    QStringList log;
    QList<int> percents;
    QString text; // the last text of the run
    bool running = false;
    ZOperationControl *control = nullptr;

    bool answer = true;       // to every question
    QString nameAnswer;       // to a name asked for; empty: cancelled
    std::function<void(RecordingObserver &)> onStart;
    std::function<void(RecordingObserver &, int percent)> onPercent;

    void runStarted(ZOperationControl &c, const QString &title) override
    {
        control = &c;
        running = true;
        log << "start " + title;
        if (onStart)
            onStart(*this);
    }
    void runText(const QString &t) override
    {
        text = t;
        log << "text " + t;
    }
    void sourceStarted() override { log << QStringLiteral("source"); }
    void fileStarted() override { log << QStringLiteral("file"); }
    void filePercent(int percent) override
    {
        percents << percent;
        if (onPercent)
            onPercent(*this, percent);
    }
    void runEnded() override
    {
        running = false;
        control = nullptr;
        log << QStringLiteral("end");
    }
    bool ask(const QString &title, const QString &, const char *name) override
    {
        log << QStringLiteral("ask %1 %2").arg(QLatin1String(name), title);
        return answer;
    }
    void tell(const QString &title, const QString &, const char *name) override
    {
        log << QStringLiteral("tell %1 %2").arg(QLatin1String(name), title);
    }
    bool askName(const QString &title, const QString &, QString *name) override
    {
        log << "name " + title;
        *name = nameAnswer;
        return !nameAnswer.isEmpty();
    }

    // Ends the run as the Stop key does.
    void stop() const { control->stop(); }
};
