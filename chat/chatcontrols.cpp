/*
 * Builds the chat's pane, entry line and phrase row under the host and ties them to the chat
 * rules: typed lines and phrase clicks become messages for the owner's sender, and received bodies
 * become coloured pane lines. Phrase clicks must pass the flood guard, which the owner advances
 * with tick(). The colour and size menu entries change the settings kept here and emit
 * settingsChanged for the owner to save.
 */
#include "chatcontrols.h"

#include "colourqt.h"
#include "guard.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QMenu>

namespace chat {

ChatControls::ChatControls(QWidget* host)
    : QObject(host), pane_(new ChatPane(host)), entry_(new ChatEntry(host)),
      phrases_(new PhraseBar(host)) {
    pane_->setEntryBuddy(entry_);
    // QColorDialog returns an invalid colour on cancel, which becomes nullopt so callers keep the
    // old setting.
    picker_ = [host](const QColor& initial, const QString& title) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, host, title);
        if (!c.isValid()) return std::nullopt;
        return c;
    };

    // Every handler runs inside guard::run, so an exception is reported rather than reaching the
    // event loop.
    connect(entry_, &ChatEntry::sendRequested, this, [this] { guard::run([this] { sendit(); }); });
    connect(phrases_, &PhraseBar::phraseClicked, this,
            [this](int n) { guard::run([this, n] { phraseClick(n); }); });
    connect(phrases_, &PhraseBar::soundMenuRequested, this, &ChatControls::soundMenuRequested);

    textColourAction_ = new QAction(tr("Text Color"), this);
    textColourAction_->setObjectName(QStringLiteral("TextColor1"));
    connect(textColourAction_, &QAction::triggered, this,
            [this] { guard::run([this] { chooseTextColour(); }); });

    actionColourAction_ = new QAction(tr("Action Color"), this);
    actionColourAction_->setObjectName(QStringLiteral("ActionColor1"));
    connect(actionColourAction_, &QAction::triggered, this,
            [this] { guard::run([this] { chooseActionColour(); }); });

    sizeMenu_ = new QMenu(tr("Text Size"), host);
    sizeMenu_->setObjectName(QStringLiteral("TextSize1"));
    sizeGroup_ = new QActionGroup(this);
    // At most one size is checked, but none is allowed, as setTextSize needs for a size without an
    // entry.
    sizeGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int size : {8, 10, 12, 14}) {
        QAction* a = sizeMenu_->addAction(QString::number(size));
        a->setObjectName(QStringLiteral("N%1").arg(size));
        a->setCheckable(true);
        sizeGroup_->addAction(a);
        connect(a, &QAction::triggered, this, [this, size] {
            guard::run([this, size] {
                setTextSize(size);
                emit settingsChanged();
            });
        });
    }
}

void ChatControls::addOptionsTo(QMenu* options) const {
    options->addAction(textColourAction_);
    options->addAction(actionColourAction_);
    options->addMenu(sizeMenu_);
    options->addAction(scrollOffAction());
    options->addAction(clearAction());
}

void ChatControls::setTextColour(Colour c) {
    textColour_ = c;
    entry_->setTextColour(colourtext::toQColor(c));
}

void ChatControls::setTextSize(int points) {
    pane_->setTextSize(points);
    const QString name = QStringLiteral("N%1").arg(points);
    // Matches by the N<size> object names: 12 checks only N12, while 11 leaves every entry
    // unchecked.
    for (QAction* a : sizeGroup_->actions())
        a->setChecked(a->objectName() == name);
}

void ChatControls::chooseTextColour() {
    if (!picker_) return;
    const auto chosen = picker_(colourtext::toQColor(textColour_), tr("Text Color"));
    // On cancel nothing changes and, unlike the action colour, no save is asked for.
    if (!chosen) return;
    setTextColour(colourtext::fromQColor(*chosen));
    emit settingsChanged();
}

void ChatControls::chooseActionColour() {
    if (!picker_) return;
    const auto chosen = picker_(colourtext::toQColor(actionColour_), tr("Action Color"));
    if (chosen) actionColour_ = colourtext::fromQColor(*chosen);
    // Saved whether confirmed or not.
    emit settingsChanged();
}

void ChatControls::chatrecieved(const QByteArray& body) {
    const ChatLine line = chat::chatrecieved(body);
    pane_->addlinetochat(line.text, line.colour);
}

void ChatControls::sendit() {
    // The rules decide separately whether a message goes out and whether the entry is cleared.
    const SendOutcome out = chat::sendit(entry_->text(), seat_, textColour_, actionColour_);
    if (out.message) send(*out.message);
    if (out.clearEntry) entry_->clear();
}

void ChatControls::phraseClick(int n) {
    // Only 1 to kPhraseCount - 1 are accepted; others return before the guard is touched.
    if (n < 1 || n >= kPhraseCount) return;
    const QString text = phrases_->phrase(n);
    // A refused take drops the phrase without any signal.
    if (!guard_.take()) return;
    emit guardStarted();
    // Nothing goes to the host before the log-in; the guard still counts.
    if (seat_ > 0) send(phraseMessage(text, seat_, actionColour_));
}

void ChatControls::send(const QByteArray& message) {
    // With no sender set, the message is dropped.
    if (sender_) sender_(message);
}

} // namespace chat
