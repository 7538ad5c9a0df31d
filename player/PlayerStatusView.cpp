/*
 * Lays out a column of labels, a picture area and a progress bar, and fills it from a PlayerStatus
 * handed to showStatus. Nothing is polled here: status, place and note are pushed in separately.
 * The file name, state and place are kept as members, so that a resize or a new place can redraw
 * its line without a status at hand. Once the player has ended, metadata, time, bar and sound give
 * way to the reason.
 */
#include "PlayerStatusView.h"

#include "PlayerStatus.h"
#include "VantorTexts.h"
#include "VideoArea.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The bar counts in thousandths of the length, so its range stays the same whatever file plays.
constexpr int barSteps = 1000;

QLabel *line(QWidget *parent, QVBoxLayout *layout, qreal fontScale, bool bold = false, bool wrap = true)
{
    auto *label = new QLabel(parent);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * fontScale);
    f.setBold(bold);
    label->setFont(f);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // File names and tags come from outside; as plain text a "<b>" in them is shown as it stands
    // instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

// The end is tested first, so a player that ended before playback began gets the stop mark, not
// the ellipsis of something still under way.
QString stateOf(const PlayerStatus &status)
{
    if (status.ended())
        return QStringLiteral("\u25A0 ") + status.stateText();
    if (status.file().isEmpty() || !status.playing())
        return status.stateText() + QStringLiteral("\u2026");
    return (status.paused() ? QStringLiteral("\u2016 ") : QStringLiteral("\u25B6 ")) + status.stateText();
}

QString soundOf(const PlayerStatus &status)
{
    if (status.noSoundDevice())
        return VantorTexts::text(IDS_NO_SOUND_DEVICE);
    // MPlayer answers volume 0 while muted, so a muted player shows just that.
    if (status.muted())
        return VantorTexts::text(IDS_MUTED);
    return status.volume() < 0 ? VantorTexts::text(IDS_VOLUME_UNKNOWN) : VantorTexts::text(IDS_VOLUME).arg(status.volume());
}

// Gives title and artist on two lines, or the one that is known without a stray line break. When
// neither is known the result is empty, which makes showStatus hide the label.
QString metadataOf(const PlayerStatus &status)
{
    if (status.title().isEmpty())
        return status.artist();
    return status.artist().isEmpty() ? status.title() : status.title() + QLatin1Char('\n') + status.artist();
}
}

PlayerStatusView::PlayerStatusView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayerStatusView"));
    // Child widgets inherit this palette, so the labels and the bar get their colours here.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Base, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Highlight, QColor(0x4a, 0x9e, 0xff));
    setPalette(p);
    // A plain child widget does not paint its Window colour by itself; without this the black
    // would be missing.
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    m_file = line(this, layout, 1.15, true, false);
    // A label without word wrap asks for the width of its whole text. Ignoring that hint keeps a
    // long name from widening the window; showFileName cuts it to fit instead.
    m_file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_video = new VideoArea(this);
    // The only stretch in the column, so the picture gets the height the other rows leave over.
    layout->addWidget(m_video, 1);
    m_metadata = line(this, layout, 1.0);
    m_time = line(this, layout, 1.6);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, barSteps);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(8);
    layout->addWidget(m_bar);
    m_stateLine = line(this, layout, 1.2, true);
    m_sound = line(this, layout, 1.0);
    m_note = line(this, layout, 1.0);
    m_end = line(this, layout, 1.0);
    m_end->setMinimumHeight(0);
    m_metadata->hide();
    m_note->hide();
    m_end->hide();
}

void PlayerStatusView::showStatus(const PlayerStatus &status)
{
    m_fileName = status.fileName();
    showFileName();
    m_video->setAspect(status.videoAspect());
    const QString metadata = metadataOf(status);
    m_metadata->setText(metadata);
    m_metadata->setVisible(!metadata.isEmpty() && !status.ended());
    m_time->setText(status.positionText());
    // Where it stopped says little (a seek past the end reads 0:00); why it did says more.
    m_time->setVisible(!status.ended());
    m_bar->setVisible(!status.ended());
    // The length must be above zero because it is divided by, and a position of -1 means unknown.
    // At 5 of 20 seconds the bar stands at 250; a position beyond the length is held at 1000.
    const bool known = status.length() > 0 && status.position() >= 0;
    m_bar->setValue(known ? int(std::lround(qBound(0.0, status.position() / status.length(), 1.0) * barSteps)) : 0);
    m_state = stateOf(status);
    // The state is kept apart from the place, so setPlace can rebuild this line between two
    // statuses.
    m_stateLine->setText(m_place.isEmpty() ? m_state : m_state + QStringLiteral(" \u00B7 ") + m_place);
    m_sound->setText(soundOf(status));
    m_sound->setVisible(!status.file().isEmpty() && !status.ended());
    m_end->setText(status.ended() ? status.endMessage() + QStringLiteral("\n\n") + VantorTexts::text(IDS_CLOSE_KEY_LEAVES)
                                  : QString());
    m_end->setVisible(status.ended());
}

void PlayerStatusView::setPlace(qsizetype n, qsizetype count)
{
    m_place = count > 0 ? VantorTexts::text(IDS_PLACE_IN_FOLDER).arg(n).arg(count) : QString();
    m_stateLine->setText(m_place.isEmpty() ? m_state : m_state + QStringLiteral(" \u00B7 ") + m_place);
}

void PlayerStatusView::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void PlayerStatusView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showFileName();
}

// Cuts from the full m_fileName, not from the label's text, which may already be cut and could not
// grow back in a wider window. The 16 taken off the width are the layout's left and right margins
// of 8.
void PlayerStatusView::showFileName()
{
    // As the file manager shows names: one line, the middle given up first, so
    // the beginning and the extension stay.
    const int room = contentsRect().width() - 16;
    // With no room yet, as before the first layout, the whole name is set; a later resize cuts it.
    m_file->setText(room > 0 ? m_file->fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, room) : m_fileName);
    m_file->setToolTip(m_fileName);
}

// These read the widgets themselves: fileText gives the name as cut, and a hidden label still
// returns the text it was last given.
QString PlayerStatusView::fileText() const { return m_file->text(); }
QString PlayerStatusView::metadataText() const { return m_metadata->text(); }
QString PlayerStatusView::timeText() const { return m_time->text(); }
QString PlayerStatusView::stateText() const { return m_stateLine->text(); }
QString PlayerStatusView::soundText() const { return m_sound->text(); }
QString PlayerStatusView::noteText() const { return m_note->text(); }
QString PlayerStatusView::endText() const { return m_end->text(); }
int PlayerStatusView::barValue() const { return m_bar->value(); }
