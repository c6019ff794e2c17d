/*
 * The game-start dialog lets the player choose the points and the game type, then sends the start
 * request. Each group is a felt mat of picture buttons that act as radio buttons. The chosen value
 * lives as the "hint" property of the group's title label, and points() and gameType() read it
 * from there. select() unchecks the whole group, checks one button, copies its hint to the title
 * and emits selectionChanged. Start Game fills any empty choice with "1", sends the startgame
 * message through send_, hides the dialog, then calls save_.
 */
#include "gamestart.h"
#include "commands.h"

#include "art.h"
#include "art_button.h"
#include "guard.h"
#include "message.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// An option's value is its place in these lists, counting from 1: for points, "1" is 121 and "2"
// is 61. Reordering the captions changes what is sent.
const char* const kPointsCaptions[] = {"Play to 121", "Play to 61"};
const char* const kTypeCaptions[] = {"2 Player Game", "3 Player Game", "4 Player Single",
                                     "4 Player Partners"};

// A small fanned hand (three fives and a jack), purely for the look.
class Fan : public QWidget {
  public:
    // Sized to fit the free third row of the points grid.
    explicit Fan(QWidget* parent) : QWidget(parent) { setFixedSize(110, 62); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        const QSize card(36, 49);
        const int cards[] = {5, 18, 31, 50};
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(width() / 2.0, height() - 8.0);
            // The angles step by 16 degrees (-24, -8, 8, 24) about the pivot, so the fan is
            // symmetric.
            p.rotate(-24.0 + 16.0 * i);
            p.drawPixmap(QPointF(-card.width() / 2.0, -card.height() + 2.0),
                         art::cardPixmap(cards[i], card, devicePixelRatioF() * 2));
            p.restore();
        }
    }
};

// Clicking an option's caption clicks its picture, as the caption is where
// the eye and the mouse go.
class CaptionClick : public QObject {
  public:
    // Parented to the caption, so the filter is deleted with it.
    CaptionClick(QObject* parent, art::PictureButton* target) : QObject(parent), target_(target) {}

  protected:
    // Only a left-button release clicks the target, matching a normal click, and that event is
    // consumed; everything else goes on to the label.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            target_->click();
            return true;
        }
        return false;
    }

  private:
    art::PictureButton* target_;
};

// Keeps only what the start message can carry as one field: no separator, no end byte.
QByteArray nameField(const QString& name) {
    // Removing '+' after UTF-8 encoding cannot split a character, since bytes inside multi-byte
    // characters are never ASCII. For example, "Ann+Bo" becomes "AnnBo".
    QByteArray bytes = name.toUtf8();
    bytes.replace('+', QByteArray());
    bytes.replace(proto::kEndByte, QByteArray());
    return bytes;
}

// Returns a maker, not a pixmap, so the button can redraw at whatever pixel ratio it needs.
std::function<QPixmap(qreal)> checkPicture(bool checked) {
    return [checked](qreal dpr) { return art::checkBox(checked, art::kCheckSize, dpr); };
}

} // namespace

Tgamestart::Tgamestart(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("gamestart"));
    setWindowTitle(QStringLiteral("Cribbage - Game Start"));
    art::applyFelt(this);

    QLabel* heading = art::feltHeading(QStringLiteral("Game Options"), this);

    // Builds one group: the title in row 0 across both columns and options in rows 1..count.
    // Option i is named image_<group><i>, with hint i and tag 0 (unchecked). Every button of a
    // group calls the same member through onClick, passing itself.
    auto makeGroup = [this](const QString& group, const QString& title, const char* const* captions,
                            int count, void (Tgamestart::*onClick)(art::PictureButton*)) {
        auto* mat = new art::FeltMat(this);
        auto* grid = new QGridLayout(mat);
        grid->setContentsMargins(16, 12, 18, 16);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(8);
        auto* holder = new QLabel(title, mat);
        holder->setObjectName(QStringLiteral("label_") + group);
        // Empty until select() stores the chosen value here.
        holder->setProperty("hint", QString());
        art::styleOnFelt(holder);
        QFont f = holder->font();
        f.setPixelSize(15);
        holder->setFont(f);
        grid->addWidget(holder, 0, 0, 1, 2);
        for (int i = 1; i <= count; ++i) {
            const QString value = QString::number(i);
            auto* picture = new art::PictureButton(QString(), mat);
            picture->setObjectName(QStringLiteral("image_") + group + value);
            picture->setProperty("hint", value);
            picture->setProperty("tag", 0);
            picture->setFixedSize(art::kCheckSize);
            picture->setPictureSource(checkPicture(false));
            connect(picture, &QAbstractButton::clicked, this,
                    [this, picture, onClick] { guard::run([&] { (this->*onClick)(picture); }); });
            auto* caption = new QLabel(QString::fromLatin1(captions[i - 1]), mat);
            caption->setObjectName(QStringLiteral("label_") + group + QStringLiteral("caption") +
                                   value);
            art::styleOnFelt(caption);
            caption->setCursor(Qt::PointingHandCursor);
            caption->installEventFilter(new CaptionClick(caption, picture));
            grid->addWidget(picture, i, 0);
            grid->addWidget(caption, i, 1);
        }
        grid->setRowStretch(count + 1, 1);
        return std::pair{mat, grid};
    };
    // The points grid is kept so the fan can go in row 3, the first row below its two options,
    // which is also the stretch row.
    auto [pts, ptsGrid] = makeGroup(QStringLiteral("pts"), QStringLiteral("Points"),
                                    kPointsCaptions, 2, &Tgamestart::image_pts1Click);
    QWidget* gt = makeGroup(QStringLiteral("gt"), QStringLiteral("Game Type"), kTypeCaptions, 4,
                            &Tgamestart::image_gt1Click)
                      .first;
    // The shorter group gets a small fanned hand in its free space.
    auto* hand = new Fan(pts);
    ptsGrid->addWidget(hand, 3, 0, 1, 2, Qt::AlignCenter);

    auto* start = new art::PictureButton(QStringLiteral("Start Game"), this);
    start->setObjectName(QStringLiteral("Image1"));
    start->setFixedSize(144, 34);
    connect(start, &QAbstractButton::clicked, this,
            [this] { guard::run([this] { button_startClick(); }); });

    auto* groups = new QHBoxLayout;
    groups->setSpacing(14);
    groups->addWidget(pts, 0, Qt::AlignTop);
    groups->addWidget(gt, 0, Qt::AlignTop);
    // Measured after the fan is added, so both mats get the taller height and line up.
    const int tallest = qMax(pts->sizeHint().height(), gt->sizeHint().height());
    pts->setMinimumHeight(tallest);
    gt->setMinimumHeight(tallest);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 18);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addLayout(groups);
    layout->addWidget(start, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first option of each group is the default; nothing is connected to selectionChanged yet.
    selectpts(QStringLiteral("1"));
    selectgt(QStringLiteral("1"));
}

// An unknown value finds no button and leaves the group as it was. Otherwise every option is
// unchecked before the chosen one is checked, so exactly one per group has tag 1. selectionChanged
// is emitted even if the value did not change.
void Tgamestart::select(const QString& group, int options, const QString& value) {
    auto* chosen = findChild<art::PictureButton*>(QStringLiteral("image_") + group + value);
    if (!chosen) return; // a value from a damaged settings file: keep the choice
    for (int i = 1; i <= options; ++i) {
        if (auto* picture = findChild<art::PictureButton*>(QStringLiteral("image_") + group +
                                                           QString::number(i))) {
            picture->setProperty("tag", 0);
            picture->setPictureSource(checkPicture(false));
        }
    }
    chosen->setProperty("tag", 1);
    chosen->setPictureSource(checkPicture(true));
    if (auto* holder = findChild<QLabel*>(QStringLiteral("label_") + group))
        holder->setProperty("hint", chosen->property("hint"));
    emit selectionChanged();
}

void Tgamestart::selectpts(const QString& value) {
    select(QStringLiteral("pts"), 2, value);
}
void Tgamestart::selectgt(const QString& value) {
    select(QStringLiteral("gt"), 4, value);
}

// Gives "1" or "2" once the constructor has run; empty only if the title label is missing.
QString Tgamestart::points() const {
    auto* holder = findChild<QLabel*>(QStringLiteral("label_pts"));
    return holder ? holder->property("hint").toString() : QString();
}

QString Tgamestart::gameType() const {
    auto* holder = findChild<QLabel*>(QStringLiteral("label_gt"));
    return holder ? holder->property("hint").toString() : QString();
}

// A click on the checked option does nothing, so it cannot be unchecked and does not emit
// selectionChanged again.
void Tgamestart::image_pts1Click(art::PictureButton* picture) {
    if (picture->property("tag").toInt() == 1) return;
    selectpts(picture->property("hint").toString());
}

void Tgamestart::image_gt1Click(art::PictureButton* picture) {
    if (picture->property("tag").toInt() == 1) return;
    selectgt(picture->property("hint").toString());
}

// Empty choices fall back to "1". The fields go in this order: the cleaned name, the points value
// and the type value, both as Latin-1. For example, a name of "Ann" with points "2" and type "3"
// gives the fields "Ann", "2", "3".
QByteArray Tgamestart::startMessage() const {
    const QString pts = points().isEmpty() ? QStringLiteral("1") : points();
    const QString gt = gameType().isEmpty() ? QStringLiteral("1") : gameType();
    return proto::message(cmd::startgame, {nameField(playername_), pts.toLatin1(), gt.toLatin1()},
                          proto::Trail::Plus);
}

// Writes "1" into any empty title hint first, so the values saved by save_ match what was sent.
// The message is built before hide(), and save_ runs last.
void Tgamestart::button_startClick() {
    for (auto* holder : {findChild<QLabel*>(QStringLiteral("label_gt")),
                         findChild<QLabel*>(QStringLiteral("label_pts"))})
        if (holder && holder->property("hint").toString().isEmpty())
            holder->setProperty("hint", QStringLiteral("1"));
    const QByteArray msg = startMessage();
    if (send_) send_(msg);
    hide();
    if (save_) save_();
}
