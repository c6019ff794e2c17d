// The sound, turn and speed menus, the chatter menu, and loading and saving
// every preference.
#include "preferences.h"

#include "chatcontrols.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace {
// Index 0 is the cancel entry; indices 1 to 12 match the clip names wave1 to wave12 used by the
// popup menu and by chatterCaption.
const char* const kChatter[] = {
    "<Cancel>", "Doh",      "Cough", "Hello",   "Thank You", "Where have you been?",
    "Snoring",  "Sneezing", "Sorry", "Welcome", "Yeehaa",    "Yippee",
    "Oh No"};

// The action is added to the menu and is checkable, but it is not in an action group, so exclusive
// checking is left to the setters below.
QAction* checkable(QMenu* menu, const QString& text, const char* name) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    return a;
}
} // namespace

// Every action and menu is parented to the window, so each lives as long as the window does.
Preferences::Preferences(QWidget* window, chat::ChatControls* chat)
    : QObject(window), window_(window), chat_(chat) {
    // Built-in states until the first load: sounds on, chatter off, Classic, Normal (unchecked).
    auto* menuHost = window;
    playSounds_ = new QAction(QStringLiteral("Play Sounds"), menuHost);
    playSounds_->setObjectName(QStringLiteral("PlaySounds1"));
    playSounds_->setCheckable(true);
    playSounds_->setChecked(true);
    chatterSounds_ = new QAction(QStringLiteral("Play Chatter Sounds"), menuHost);
    chatterSounds_->setObjectName(QStringLiteral("PlayChatterSounds1"));
    chatterSounds_->setCheckable(true);
    // These two toggles only report a change; their state is read back later through playSounds()
    // and chatterSounds().
    for (QAction* a : {playSounds_, chatterSounds_})
        connect(a, &QAction::triggered, this, &Preferences::changed);

    turnMenu_ = new QMenu(QStringLiteral("Turn Sound"), menuHost);
    turnMenu_->setObjectName(QStringLiteral("TurnSound1"));
    classic_ = checkable(turnMenu_, QStringLiteral("Classic"), "Classic1");
    new_ = checkable(turnMenu_, QStringLiteral("New"), "New1");
    classic_->setChecked(true);
    // Qt unchecks an already checked item when it is clicked; setTurnSound checks the chosen item
    // again and unchecks the other, so exactly one stays checked.
    connect(classic_, &QAction::triggered, this, [this] {
        setTurnSound(kClassicSound);
        emit changed();
    });
    connect(new_, &QAction::triggered, this, [this] {
        setTurnSound(kNewSound);
        emit changed();
    });

    speedMenu_ = new QMenu(QStringLiteral("Bot Speed"), menuHost);
    speedMenu_->setObjectName(QStringLiteral("BotSpeed1"));
    slow_ = checkable(speedMenu_, QStringLiteral("Slow"), "Slow1");
    normal_ = checkable(speedMenu_, QStringLiteral("Normal"), "Normal1");
    fast_ = checkable(speedMenu_, QStringLiteral("Fast"), "Fast1");
    // Each speed action captures its own millisecond value; setBotSpeed then rechecks the three
    // items so only the matching one is checked.
    for (auto [action, ms] :
         {std::pair{slow_, int(kSlowBots)}, std::pair{normal_, int(kNormalBots)},
          std::pair{fast_, int(kFastBots)}})
        connect(action, &QAction::triggered, this, [this, ms] {
            setBotSpeed(ms);
            emit changed();
        });

    // Which computer the host of a solo or hosted game seats; a new game takes it.
    computerMenu_ = new QMenu(QStringLiteral("Computer Players"), menuHost);
    computerMenu_->setObjectName(QStringLiteral("ComputerPlayers1"));
    classicComputer_ = checkable(computerMenu_, QStringLiteral("Classic"), "ClassicComputer1");
    expertComputer_ = checkable(computerMenu_, QStringLiteral("Expert"), "ExpertComputer1");
    classicComputer_->setChecked(true);
    // Classic passes false and Expert passes true; setExpertComputers keeps the two items
    // exclusive.
    for (auto [action, expert] :
         {std::pair{classicComputer_, false}, std::pair{expertComputer_, true}})
        connect(action, &QAction::triggered, this, [this, expert] {
            setExpertComputers(expert);
            emit changed();
        });

    reset_ = new QAction(QStringLiteral("Reset Screen Location"), menuHost);
    reset_->setObjectName(QStringLiteral("ResetScreenLocation1"));
    connect(reset_, &QAction::triggered, this, &Preferences::resetPlace);

    popup_sounds_ = new QMenu(menuHost);
    popup_sounds_->setObjectName(QStringLiteral("popup_sounds"));
    // The loop makes 13 entries. Cancel1 has no connection, so choosing it only closes the menu;
    // wave1 to wave12 emit their number.
    for (int n = 0; n <= 12; ++n) {
        QAction* a = popup_sounds_->addAction(QLatin1String(kChatter[n]));
        a->setObjectName(n == 0 ? QStringLiteral("Cancel1") : QStringLiteral("wave%1").arg(n));
        if (n > 0) connect(a, &QAction::triggered, this, [this, n] { emit chatterChosen(n); });
    }
}

void Preferences::addOptionsTo(QMenu* options) {
    options->addAction(playSounds_);
    options->addAction(chatterSounds_);
    options->addMenu(turnMenu_);
    options->addMenu(speedMenu_);
    options->addMenu(computerMenu_);
    options->addSeparator();
    options->addAction(reset_);
}

bool Preferences::playSounds() const {
    return playSounds_->isChecked();
}
bool Preferences::chatterSounds() const {
    return chatterSounds_->isChecked();
}

// The match ignores case, so "WAVE3" gives "Hello"; "wave0", "wave13" or any other name gives an
// empty string.
QString Preferences::chatterCaption(const QString& clip) {
    for (int n = 1; n <= 12; ++n)
        if (clip.compare(QStringLiteral("wave%1").arg(n), Qt::CaseInsensitive) == 0)
            return QLatin1String(kChatter[n]);
    return {};
}

void Preferences::setTurnSound(int tag) {
    // Any tag other than kNewSound becomes classic, so an unknown value read from the file falls
    // back to Classic.
    turnSound_ = tag == kNewSound ? kNewSound : kClassicSound;
    classic_->setChecked(turnSound_ == kClassicSound);
    new_->setChecked(turnSound_ == kNewSound);
    // The menu's tag property mirrors the stored value; the signal is emitted on every call,
    // loading included.
    turnMenu_->setProperty("tag", turnSound_);
    emit turnSoundChanged(turnSound_ == kNewSound);
}

void Preferences::setBotSpeed(int ms) {
    // Any value other than the slow or fast one becomes normal: a stored 0 or 1234 gives
    // kNormalBots.
    botSpeed_ = ms == kSlowBots || ms == kFastBots ? ms : int(kNormalBots);
    slow_->setChecked(botSpeed_ == kSlowBots);
    normal_->setChecked(botSpeed_ == kNormalBots);
    fast_->setChecked(botSpeed_ == kFastBots);
    speedMenu_->setProperty("tag", botSpeed_);
}

void Preferences::setExpertComputers(bool expert) {
    expertComputers_ = expert;
    classicComputer_->setChecked(!expert);
    expertComputer_->setChecked(expert);
}

bool Preferences::loadinifile() {
    // Without a load function nothing is applied and the current menu states stay.
    if (!store_.load) return false;
    const Settings s = store_.load();
    const Bounds& b = s.bounds;
    // storedPlace_ keeps the outer-frame bounds exactly as read, before the frame size is taken
    // off.
    storedPlace_ = QRect(b.left, b.top, b.width, b.height);
    // The stored size is the outer frame's; the window is sized by its client area.
    const QSize frame = window_->frameGeometry().size() - window_->size();
    window_->move(b.left, b.top);
    window_->resize(QSize(b.width, b.height) - frame);
    setTurnSound(s.turnSound);
    chatterSounds_->setChecked(s.chatterSounds);
    chat_->setTextSize(s.textSize);
    chat_->setTextColour(s.textColour);
    chat_->setActionColour(s.actionColour);
    // A missing points or game type reaches the dialog as an empty string.
    if (choices_.set)
        choices_.set(s.points ? QString::number(*s.points) : QString(),
                     s.gameType ? QString::number(*s.gameType) : QString());
    setBotSpeed(s.botSpeed);
    // Phrase n is stored at index n - 1; an empty stored phrase leaves the chat's current phrase
    // unchanged.
    for (int n = 1; n <= kPhraseCount; ++n)
        if (!s.phrases[n - 1].isEmpty()) chat_->setPhrase(n, s.phrases[n - 1]);
    playSounds_->setChecked(s.playSounds);
    setExpertComputers(s.expertComputers);
    return true;
}

void Preferences::saveinifile(const QRect& bounds) {
    // Without a save function nothing is written.
    if (!store_.save) return;
    Settings s;
    s.textSize = chat_->textSize();
    s.bounds = Bounds{bounds.top(), bounds.left(), bounds.width(), bounds.height()};
    s.turnSound = turnSound_;
    s.chatterSounds = chatterSounds();
    s.textColour = chat_->textColour();
    s.actionColour = chat_->actionColour();
    // Both choices start unset, so a missing dialog or text that is not a number leaves the key
    // out of the saved settings.
    s.points.reset();
    s.gameType.reset();
    if (choices_.get) {
        const auto [points, type] = choices_.get();
        bool ok = false;
        // The same ok flag is reused for both parses; each toInt call sets it again.
        if (const int p = points.toInt(&ok); ok) s.points = p;
        if (const int t = type.toInt(&ok); ok) s.gameType = t;
    }
    s.botSpeed = botSpeed_;
    s.playSounds = playSounds();
    s.expertComputers = expertComputers_;
    store_.save(s);
}
