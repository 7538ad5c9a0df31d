#pragma once

#include <QIcon>
#include <QWidget>

class QStackedWidget;
class QTabBar;

// The handset's navigation tabs: a row of (usually icon-only) tabs over a stack
// of pages, one page shown at a time. Left and Right that the shown page leaves
// unhandled switch to the tab beside it; the page shown gets the focus.
class ZNavTabWidget : public QWidget
{
    Q_OBJECT
public:
    // The first three arguments and the skin class only meant something to the
    // handset's tab skin; they are accepted and ignored.
    explicit ZNavTabWidget(int style = 1, bool wrap = false, bool showText = false, QWidget *parent = nullptr,
                           const char *name = nullptr, int skinClass = 0);

    // Adds page as the last tab (the widget takes the page over) and returns its index.
    int addTab(QWidget *page, const QIcon &icon, const QString &label);

    int count() const;
    int currentPageIndex() const;   // -1 while there are no tabs
    QWidget *currentPage() const;
    QWidget *page(int index) const; // null when index is out of range
    void setCurrentPage(int index);
    QIcon tabIcon(int index) const;

signals:
    void currentChanged(QWidget *page);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPage(int index);

    QTabBar *m_bar;
    QStackedWidget *m_pages;
};
