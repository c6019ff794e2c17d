// The phrase row grown with the board and placed over the chat column.
#include "phraserow.h"

#include "boardscale.h"
#include "phrasebar.h"

#include <QEvent>
#include <QHash>
#include <QHelpEvent>
#include <QIconEngine>
#include <QLayout>
#include <QPainter>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

namespace phraserow {
namespace {

// The chat paints its pictures for ratios 1 and 2 at their logical size, and an
// icon never grows a picture: this one asks for the picture at the ratio the
// grown size needs and fits it to that size.
class GrownIcon : public QIconEngine {
  public:
    GrownIcon(QIcon base, QSize logical) : base_(std::move(base)), logical_(logical) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = std::max(size.width() / qreal(logical_.width()),
                                     size.height() / qreal(logical_.height()));
        QPixmap pm = base_.pixmap(logical_, ratio, mode, state);
        if (pm.isNull()) return pm;
        if (pm.size() != size) pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pm.setDevicePixelRatio(1.0);
        return pm;
    }
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        p->drawPixmap(rect, pm);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new GrownIcon(*this); }

  private:
    QIcon base_;
    QSize logical_;
};

// Kept on the row: the logical sizes and the chat's own pictures, so the row can be
// grown again at any scale and a picture set later is grown as well.
class RowScaler : public QObject {
    Q_OBJECT
  public:
    explicit RowScaler(chat::PhraseBar* row) : QObject(row), row_(row) {
        for (QToolButton* b : buttons()) {
            logical_[b] = Button{b->iconSize(), b->size(), b->icon(), 0};
            // The chat gives a button its new phrase as a tooltip, then its new picture.
            b->installEventFilter(this);
        }
        if (row->layout()) spacing_ = row->layout()->spacing();
    }

    void apply(qreal s) {
        s_ = s;
        for (QToolButton* b : buttons()) {
            Button& k = logical_[b];
            if (b->icon().cacheKey() != k.grownKey) k.base = b->icon();
            const QSize icon = board::scaled(QRect({}, k.icon), s).size();
            b->setIcon(s == 1.0 ? k.base : QIcon(new GrownIcon(k.base, k.icon)));
            k.grownKey = b->icon().cacheKey();
            b->setIconSize(icon);
            b->setFixedSize(board::scaled(QRect({}, k.size), s).size());
        }
        if (row_->layout())
            row_->layout()->setSpacing(std::max(spacing_, board::scaled(spacing_, s)));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange && s_ != 1.0)
            QMetaObject::invokeMethod(
                this, [this] { apply(s_); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

  private:
    struct Button {
        QSize icon, size;
        QIcon base;
        qint64 grownKey = 0;
    };
    QList<QToolButton*> buttons() const {
        QList<QToolButton*> out;
        for (int n = 1; QToolButton* b = row_->button(n); ++n)
            out << b;
        return out;
    }

    chat::PhraseBar* row_;
    QHash<QToolButton*, Button> logical_;
    int spacing_ = 1;
    qreal s_ = 1.0;
};

// Shows a button's phrase as plain text: a phrase is what the player typed,
// and "<b>" in it is three characters, not bold.
class PlainTips : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* b = qobject_cast<QToolButton*>(watched);
        if (!b || b->toolTip().isEmpty()) return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           Qt::convertFromPlainText(b->toolTip(), Qt::WhiteSpaceNormal), b);
        return true;
    }
};

} // namespace

void showWholePhrases(chat::PhraseBar* row) {
    auto* tips = new PlainTips(row);
    for (int n = 1; QToolButton* b = row->button(n); ++n)
        b->installEventFilter(tips);
    // Qt shows tooltips only in the active window unless that window asks for them
    // always; at a solo start the lobby window is the active one.
    row->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
}

void scale(chat::PhraseBar* row, qreal s) {
    auto* scaler = row->findChild<RowScaler*>(QString(), Qt::FindDirectChildrenOnly);
    if (!scaler) {
        if (s == 1.0) return; // nothing to grow yet
        scaler = new RowScaler(row);
    }
    scaler->apply(s);
}

void place(chat::PhraseBar* row, const QWidget* board) {
    const qreal s = board::scaleOf(board);
    const int left = board::scaled(505, s);
    const int width = board::scaled(755, s) - left + board::columnExtraOf(board);
    const QSize size = row->sizeHint();
    const int rowLeft =
        size.width() <= width ? left + (width - size.width()) / 2 : board->width() - size.width();
    row->setGeometry(QRect(QPoint(rowLeft, board::scaled(141, s)), size));
}

} // namespace phraserow

#include "phraserow.moc"
