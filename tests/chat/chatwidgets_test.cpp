// Tests of the chat widgets: the pane, the entry line, the phrase buttons and the controls that join them.
#include "chatcontrols.h"
#include "colourqt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace chat;

namespace {

// One formatting fragment of a chat line: its text, whether it is bold, and its colour.
struct TextRun {
    QString text;
    bool bold;
    QColor colour;
};

// Qt merges neighbouring characters of the same format into one fragment, so each boundary between
// runs marks a change of format. Weights from QFont::Bold up count as bold.
std::vector<TextRun> runsOf(const QTextBlock& block) {
    std::vector<TextRun> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        runs.push_back({f.text(), f.charFormat().fontWeight() >= QFont::Bold,
                        f.charFormat().foreground().color()});
    }
    return runs;
}

// A shown window with the chat in it, as the main window would hold it.
struct ChatWindow {
    QWidget window;
    // Members are built in declaration order, so the window exists before the controls that take
    // it as parent, and the controls are destroyed first.
    ChatControls controls{&window};
    // Outgoing messages are collected here by the sender callback instead of going to a
    // connection.
    std::vector<QByteArray> sent;

    // The window is shown and made active so that focus, shortcuts and mouse positions behave as
    // they do on screen; the test fails if the window never becomes exposed.
    ChatWindow() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(controls.pane());
        column->addWidget(controls.phrases());
        column->addWidget(controls.entry());
        controls.setSender([this](const QByteArray& m) { sent.push_back(m); });
        window.resize(260, 220);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ChatPane& pane() { return *controls.pane(); }
    ChatEntry& entry() { return *controls.entry(); }
    // Buttons are found by the object name "b_phraseN"; the result is nullptr when none has that
    // name.
    QToolButton* phraseButton(int n) {
        return window.findChild<QToolButton*>(QStringLiteral("b_phrase%1").arg(n));
    }
};

// cursorRect gives the caret before the character at that position, in viewport coordinates; two
// pixels to its right lies over that character rather than on the gap before it.
QPoint viewportPointOf(ChatPane& pane, int position) {
    QTextCursor c(pane.document());
    c.setPosition(position);
    const QRect r = pane.cursorRect(c);
    return QPoint(r.left() + 2, r.center().y());
}

} // namespace

// Plain values are 0x00BBGGRR: 0x00563412 has red 0x12, green 0x34 and blue 0x56. Alpha is dropped
// on the way back, and the high byte of a plain value is ignored.
TEST(ColourQt, PlainValuesAndSystemColoursFollowThePalette) {
    EXPECT_EQ(colourtext::toQColor(0x00563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(colourtext::fromQColor(QColor(0x12, 0x34, 0x56, 10)), 0x00563412u);
    EXPECT_EQ(colourtext::toQColor(0x12345678), QColor(0x78, 0x56, 0x34)); // high byte ignored
    EXPECT_EQ(colourtext::toQColor(0x80000019), QColor(Qt::black));        // past the system range

    // The palette belongs to the whole application and is shared with later tests, so it is
    // restored at the end; EXPECT failures do not return, so the restore still runs.
    const QPalette saved = QGuiApplication::palette();
    QPalette pal = saved;
    pal.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    pal.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(10, 11, 12));
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(13, 14, 15));
    QGuiApplication::setPalette(pal);
    const struct {
        const char* name;
        QColor expected;
    } cases[] = {
        {"clWindow", QColor(1, 2, 3)},     {"clHighlight", QColor(4, 5, 6)},
        {"clBtnFace", QColor(7, 8, 9)},    {"clInfoBk", QColor(10, 11, 12)},
        {"clBtnText", QColor(13, 14, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourtext::toQColor(*colourtext::fromText(QString::fromLatin1(c.name))),
                  c.expected)
            << c.name;
    QGuiApplication::setPalette(saved);
}

// Bold covers the text up to and including the first colon. A line with no colon stays plain,
// later colons ("10:30") change nothing, and a leading colon gives a one-character bold run.
TEST(ChatPane, HeadUpToTheFirstColonIsBold) {
    ChatPane pane;
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    pane.addlinetochat(QStringLiteral("Sam says: Thanks!"), red);
    pane.addlinetochat(QStringLiteral("You are Connected."), blue);
    pane.addlinetochat(QStringLiteral("Time: 10:30"), blue);
    pane.addlinetochat(QStringLiteral(":x"), blue);

    EXPECT_EQ(pane.toPlainText(),
              QStringLiteral("Sam says: Thanks!\nYou are Connected.\nTime: 10:30\n:x\n"));
    const struct {
        int block;
        std::vector<TextRun> runs;
    } cases[] = {
        {0, {{"Sam says:", true, red}, {" Thanks!", false, red}}},
        {1, {{"You are Connected.", false, blue}}},
        {2, {{"Time:", true, blue}, {" 10:30", false, blue}}},
        {3, {{":", true, blue}, {"x", false, blue}}},
    };
    for (const auto& c : cases) {
        const auto runs = runsOf(pane.document()->findBlockByNumber(c.block));
        ASSERT_EQ(runs.size(), c.runs.size()) << "block " << c.block;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << "block " << c.block;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << runs[i].text.toStdString();
            EXPECT_EQ(runs[i].colour, c.runs[i].colour) << runs[i].text.toStdString();
        }
    }
}

TEST(ChatPane, LooksAndDefaults) {
    ChatPane pane;
    EXPECT_EQ(pane.objectName(), QStringLiteral("mainchat"));
    EXPECT_TRUE(pane.isReadOnly());
    EXPECT_EQ(pane.palette().color(QPalette::Base), QColor(0xFA, 0xED, 0xC1));
    EXPECT_EQ(pane.palette().color(QPalette::Text), QColor(0x39, 0x39, 0x29));
    EXPECT_EQ(pane.palette().color(QPalette::Inactive, QPalette::Highlight),
              pane.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pane.document()->documentMargin(), 5);
    EXPECT_EQ(pane.textSize(), 8);
}

// With scroll-off on, added lines leave both the scroll position and the caret alone. With it off,
// each new line scrolls to the bottom, drops any selection and puts the caret at the end.
TEST(ChatPane, ScrollOffKeepsTheViewOtherwiseFollowsTheNewLine) {
    ChatWindow w;
    ChatPane& pane = w.pane();
    QScrollBar* bar = pane.verticalScrollBar();
    for (int i = 0; i < 60; ++i)
        pane.addlinetochat(QStringLiteral("line %1").arg(i), kSystemColour);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Scrolled up with the caret somewhere in the middle: new lines move neither.
    pane.setScrollOff(true);
    // Two starting points, the top and the middle, so the kept value is not merely an edge of the
    // range.
    for (int keep : {0, bar->maximum() / 2}) {
        QTextCursor caret(pane.document());
        caret.setPosition(12);
        pane.setTextCursor(caret);
        bar->setValue(keep);
        const int oldMax = bar->maximum();
        for (int i = 0; i < 30; ++i)
            pane.addlinetochat(QStringLiteral("more %1").arg(i), kSystemColour);
        // The maximum grew, so a value that held still really did stay put rather than already
        // sitting at the bottom.
        EXPECT_GT(bar->maximum(), oldMax);
        EXPECT_EQ(bar->value(), keep);
        EXPECT_EQ(pane.textCursor().position(), 12);
    }

    pane.setScrollOff(false);
    bar->setValue(0);
    pane.addlinetochat(QStringLiteral("back to following"), kSystemColour);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(pane.textCursor().hasSelection());
    // characterCount counts a final paragraph separator, so one less is the position after the
    // last character.
    EXPECT_EQ(pane.textCursor().position(), pane.document()->characterCount() - 1);
}

// The handle has to stand out from the cream of the pane, or a long chat
// gives no sign of how far back it goes.
TEST(ChatPane, TheScrollBarHandleStandsOutFromTheCream) {
    ChatWindow w;
    ChatPane& pane = w.pane();
    QScrollBar* bar = pane.verticalScrollBar();
    for (int i = 0; i < 60; ++i)
        pane.addlinetochat(QStringLiteral("line %1").arg(i), kSystemColour);
    bar->setValue(bar->maximum() / 2);
    ASSERT_GT(bar->maximum(), 0);

    // The option is filled as the scroll bar would fill it, so the style reports the handle's real
    // rectangle; a handle below 16 by 6 pixels would leave too few pixels to sample.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    const QRect handle =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_GE(handle.height(), 16);
    ASSERT_GE(handle.width(), 6);

    const QImage img = bar->grab().toImage();
    // Luma with the weights 0.299, 0.587 and 0.114, scaled by 1000 to stay in integers.
    auto lum = [](QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; };
    // Shrinking by 2 pixels on each side skips the handle's border, and clipping to the image's
    // logical size keeps every sample inside the grab.
    const QRect inner = handle.adjusted(2, 2, -2, -2).intersected(
        QRect(QPoint(0, 0), img.deviceIndependentSize().toSize()));
    const qreal dpr = img.devicePixelRatio();
    long sum = 0;
    int n = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x, ++n)
            sum += lum(img.pixel(QPoint(qRound(x * dpr), qRound(y * dpr))));
    ASSERT_GT(n, 0);
    const int cream = lum(pane.palette().color(QPalette::Base).rgb());
    // The handle's average luma must sit more than 80 below the cream's.
    EXPECT_GT(cream - int(sum / n), 80) << "handle " << sum / n << " on cream " << cream;
}

TEST(ChatPane, ScrollOffEntriesStayInStep) {
    ChatWindow w;
    ChatPane& pane = w.pane();
    // The pane's entry and the Options entry share one state, so either one switches both checks,
    // and each switch signals once.
    QSignalSpy changed(&pane, &ChatPane::scrollOffChanged);
    QAction* inPane = pane.scrollOffPaneAction();
    QAction* inOptions = pane.scrollOffOptionsAction();
    EXPECT_EQ(inPane->objectName(), QStringLiteral("ScrollChatOff1"));
    EXPECT_EQ(inOptions->objectName(), QStringLiteral("ScrollChatOff2"));
    EXPECT_EQ(inOptions->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    inOptions->trigger();
    EXPECT_TRUE(pane.scrollOff());
    EXPECT_TRUE(inPane->isChecked());
    inPane->trigger();
    EXPECT_FALSE(pane.scrollOff());
    EXPECT_FALSE(inOptions->isChecked());
    EXPECT_EQ(changed.count(), 2);

    // Ctrl+S works through the Options menu entry without being ambiguous.
    QMenuBar bar(&w.window);
    QMenu* options = bar.addMenu(QStringLiteral("Options"));
    w.controls.addOptionsTo(options);
    bar.show();
    ASSERT_EQ(QApplication::activeWindow(), &w.window);
    w.entry().setFocus();
    QTest::keyClick(&w.entry(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(pane.scrollOff());
    EXPECT_TRUE(inPane->isChecked());
}

TEST(ChatPane, LinksShowAHandOpenAndSelect) {
    ChatWindow w;
    ChatPane& pane = w.pane();
    std::vector<QUrl> opened;
    pane.setLinkOpener([&](const QUrl& u) { opened.push_back(u); });
    const QString line = QStringLiteral("Sam chats: see www.example.com. ok");
    pane.addlinetochat(QStringLiteral("You are Connected."), kSystemColour);
    // The text so far ends with the first line's newline, so its length is where the second line
    // starts.
    const int lineStart = int(pane.toPlainText().size());
    pane.addlinetochat(line, kSystemColour);
    const int linkAt = lineStart + int(line.indexOf(QStringLiteral("www.")));

    QTest::mouseMove(pane.viewport(), viewportPointOf(pane, linkAt + 5));
    EXPECT_EQ(pane.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(pane.viewport(), viewportPointOf(pane, 1));
    EXPECT_EQ(pane.viewport()->cursor().shape(), Qt::ArrowCursor);

    // A click on a plain word opens nothing.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, viewportPointOf(pane, 1));
    EXPECT_TRUE(opened.empty());

    // The link opens on the press, and the press also selects the link's text.
    QTest::mousePress(pane.viewport(), Qt::LeftButton, {}, viewportPointOf(pane, linkAt + 5));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://www.example.com")));
    EXPECT_EQ(pane.textCursor().selectedText(), QStringLiteral("www.example.com"));

    // Focus is moved to the pane first, so that the release handing focus to the entry can be
    // seen.
    w.pane().setFocus();
    QTest::mouseRelease(pane.viewport(), Qt::LeftButton, {}, viewportPointOf(pane, linkAt + 5));
    EXPECT_EQ(w.window.focusWidget(), &w.entry());

    // The character under the pointer counts, not the nearest gap between
    // characters: the right half of the space before the link is no link, the
    // right half of its last letter is.
    QTextCursor at(pane.document());
    at.setPosition(linkAt);
    const QRect linkEdge = pane.cursorRect(at);
    // One pixel left of the link's first character lies in the space before it.
    EXPECT_FALSE(pane.linkAt(QPoint(linkEdge.left() - 1, linkEdge.center().y())).has_value());
    at.setPosition(linkAt + 15); // just after "www.example.com"
    const QRect linkEnd = pane.cursorRect(at);
    EXPECT_TRUE(pane.linkAt(QPoint(linkEnd.left() - 1, linkEnd.center().y())).has_value());

    // Below the last line there is no link, even though the line above has one.
    const QPoint below(viewportPointOf(pane, linkAt + 5).x(), pane.viewport()->height() - 3);
    EXPECT_FALSE(pane.linkAt(below).has_value());
}

// A link with a scheme that must not open is shown as text: no hand and no open on a click;
// an https link beside it keeps both.
TEST(ChatPane, LinksOtherThanWebAndMailStayText) {
    ChatWindow w;
    ChatPane& pane = w.pane();
    std::vector<QUrl> opened;
    pane.setLinkOpener([&](const QUrl& u) { opened.push_back(u); });
    const QString line =
        QStringLiteral("Eve chats: file:///etc/passwd telnet://bbs.example https://ok.example/");
    pane.addlinetochat(line, kSystemColour);
    for (const char* text : {"file:///etc/passwd", "telnet://bbs.example"}) {
        SCOPED_TRACE(text);
        // Eight characters in puts the pointer well inside each token.
        const int at = int(line.indexOf(QLatin1String(text))) + 8;
        QTest::mouseMove(pane.viewport(), viewportPointOf(pane, at));
        EXPECT_EQ(pane.viewport()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, viewportPointOf(pane, at));
        EXPECT_TRUE(opened.empty());
    }
    const int https = int(line.indexOf(QLatin1String("https://"))) + 10;
    QTest::mouseMove(pane.viewport(), viewportPointOf(pane, https));
    EXPECT_EQ(pane.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, viewportPointOf(pane, https));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://ok.example/")));
}

TEST(ChatPane, CopyIsPlainTextAndClearEmpties) {
    ChatWindow w;
    ChatPane& pane = w.pane();
    pane.addlinetochat(QStringLiteral("Sam says: Thanks!"), QColor(Qt::red));
    pane.addlinetochat(QStringLiteral("bye"), QColor(Qt::red));
    pane.selectAll();
    pane.copyAction()->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("Sam says: Thanks!\nbye\n"));
    EXPECT_FALSE(data->hasHtml());

    // The keyboard copy must take the same plain-text path as the menu action.
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());

    pane.setFocus();
    // Clearing also hands focus back to the entry, as a click on a link does.
    pane.clearAction()->trigger();
    EXPECT_TRUE(pane.document()->isEmpty());
    EXPECT_EQ(w.window.focusWidget(), &w.entry());

    // The lambda runs at once to collect the menu's entry texts into a const list.
    const QStringList menu = [&] {
        QStringList texts;
        for (QAction* a : pane.paneMenu()->actions())
            texts << a->text();
        return texts;
    }();
    EXPECT_EQ(menu, (QStringList{"Copy", "Scroll Chat Off", "Clear Main Chat"}));
}

TEST(ChatEntry, PlaceholderEnterAndPaste) {
    ChatWindow w;
    ChatEntry& entry = w.entry();
    QSignalSpy send(&entry, &ChatEntry::sendRequested);
    EXPECT_EQ(entry.objectName(), QStringLiteral("mychat"));
    EXPECT_EQ(entry.text(), QStringLiteral("<Enter Chat Here>"));
    EXPECT_EQ(entry.font().pointSize(), 10);

    QTest::keyClicks(&entry, QStringLiteral("hi"));
    EXPECT_EQ(entry.text(), QStringLiteral("hi"));

    QTest::keyClick(&entry, Qt::Key_Return);
    // Keypad Enter sends just as Return does; neither empties the entry.
    QTest::keyClick(&entry, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(send.count(), 2);
    EXPECT_EQ(entry.text(), QStringLiteral("hi")); // the owner decides about emptying

    // The placeholder goes on the first key even when that key is Enter.
    entry.setText(kEntryPlaceholder);
    QTest::keyClick(&entry, Qt::Key_Return);
    EXPECT_EQ(entry.text(), QString());

    entry.setText(QStringLiteral("old text"));
    QGuiApplication::clipboard()->setText(QStringLiteral("new\nline"));
    // The paste replaces the whole text rather than inserting at the caret, and the line break
    // becomes a space.
    QTest::keyClick(&entry, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entry.text(), QStringLiteral("new line"));

    QGuiApplication::clipboard()->clear();
    // An empty clipboard leaves the text as it was.
    entry.pasteAction()->trigger();
    EXPECT_EQ(entry.text(), QStringLiteral("new line"));
}

TEST(PhraseBar, TooltipsAreThePhrasesAndButtonTenAsksForTheSoundMenu) {
    ChatWindow w;
    PhraseBar& bar = *w.controls.phrases();
    for (int n = 1; n <= 10; ++n) {
        ASSERT_NE(w.phraseButton(n), nullptr) << n;
        EXPECT_EQ(w.phraseButton(n)->toolTip(), defaultPhrase(n));
    }
    bar.setPhrase(3, QStringLiteral("Oops"));
    EXPECT_EQ(w.phraseButton(3)->toolTip(), QStringLiteral("Oops"));
    EXPECT_EQ(w.controls.phrase(3), QStringLiteral("Oops"));

    QSignalSpy clicked(&bar, &PhraseBar::phraseClicked);
    QSignalSpy sounds(&bar, &PhraseBar::soundMenuRequested);
    // Button ten emits soundMenuRequested instead of phraseClicked, at the global position of its
    // bottom-right corner.
    QTest::mouseClick(w.phraseButton(7), Qt::LeftButton);
    QTest::mouseClick(w.phraseButton(10), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 7);
    ASSERT_EQ(sounds.count(), 1);
    QToolButton* ten = w.phraseButton(10);
    EXPECT_EQ(sounds[0][0].toPoint(), ten->mapToGlobal(QPoint(ten->width(), ten->height())));
}

// Seat 0 sends nothing and keeps the text; a logged-in seat sends and clears it; an unknown slash
// command clears without sending. Colours that have a name are sent by name, as with clRed and
// clGreen. Here "\xff" is a real byte in the C literal.
TEST(ChatControls, EnterSendsOnlyAfterLogIn) {
    ChatWindow w;
    w.controls.setTextColour(colourtext::rgb(255, 0, 0));
    w.controls.setActionColour(colourtext::rgb(0, 0x80, 0));
    const struct {
        int seat;
        const char* typed;
        const char* sent; // nullptr: nothing
        const char* left;
    } cases[] = {
        {0, "hello", nullptr, "hello"},
        {2, "hello", "CMD_chat+2+hello|clRed\xff", ""},
        {2, "/me waves", "CMD_action+2+waves|clGreen\xff", ""},
        {2, "/who", nullptr, ""},
    };
    for (const auto& c : cases) {
        w.sent.clear();
        w.controls.setSeat(c.seat);
        w.entry().setText(QString::fromUtf8(c.typed));
        QTest::keyClick(&w.entry(), Qt::Key_Return);
        if (c.sent) {
            ASSERT_EQ(w.sent.size(), 1u) << c.typed;
            EXPECT_EQ(w.sent[0], QByteArray(c.sent));
        } else {
            EXPECT_TRUE(w.sent.empty()) << c.typed;
        }
        EXPECT_EQ(w.entry().text(), QString::fromUtf8(c.left)) << c.typed;
    }
}

TEST(ChatControls, PhraseButtonsAreGatedByTheFloodGuard) {
    ChatWindow w;
    w.controls.setSeat(3);
    w.controls.setActionColour(colourtext::rgb(0x80, 0, 0));
    QSignalSpy sounds(&w.controls, &ChatControls::soundMenuRequested);
    QSignalSpy started(&w.controls, &ChatControls::guardStarted);

    // The second click comes before any tick, so the guard refuses it.
    QTest::mouseClick(w.phraseButton(7), Qt::LeftButton);
    QTest::mouseClick(w.phraseButton(1), Qt::LeftButton); // too soon
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0], QByteArray("CMD_action+3+says: Thanks!|clMaroon\xff"));
    EXPECT_TRUE(w.controls.guardCounting());
    EXPECT_EQ(started.count(), 1);

    // After 100 ticks the guard still refuses; the 101st releases it.
    for (int i = 0; i < 100; ++i)
        w.controls.tick();
    QTest::mouseClick(w.phraseButton(1), Qt::LeftButton);
    EXPECT_EQ(w.sent.size(), 1u);
    w.controls.tick();
    EXPECT_FALSE(w.controls.guardCounting());

    w.controls.setPhrase(2, QStringLiteral("/me bows"));
    QTest::mouseClick(w.phraseButton(2), Qt::LeftButton);
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(w.sent[1], QByteArray("CMD_action+3+bows|clMaroon\xff"));

    // Button ten sends nothing and does not use up the guard.
    for (int i = 0; i < 101; ++i)
        w.controls.tick();
    QTest::mouseClick(w.phraseButton(10), Qt::LeftButton);
    EXPECT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(sounds.count(), 1);
    EXPECT_FALSE(w.controls.guardCounting());
    EXPECT_EQ(started.count(), 2);
}

TEST(ChatControls, ReceivedLinesUseTheirColourOrRed) {
    ChatWindow w;
    // The middle body's colour part "b|clBlue" fails to parse, and the last body has none; both
    // fall back to red.
    w.controls.chatrecieved("Sam chats: hello|clBlue");
    w.controls.chatrecieved("Sam chats: a|b|clBlue");
    w.controls.chatrecieved("Sam waves");
    const struct {
        int block;
        const char* text;
        QColor colour;
    } cases[] = {
        {0, "Sam chats: hello", QColor(0, 0, 255)},
        {1, "Sam chats: a", QColor(255, 0, 0)},
        {2, "Sam waves", QColor(255, 0, 0)},
    };
    for (const auto& c : cases) {
        const QTextBlock b = w.pane().document()->findBlockByNumber(c.block);
        EXPECT_EQ(b.text(), QString::fromUtf8(c.text));
        for (const TextRun& r : runsOf(b)) {
            EXPECT_EQ(r.colour, c.colour) << c.text;
        }
    }
}

TEST(ChatControls, OptionsChangeTheSettingsAndSaySo) {
    ChatWindow w;
    ChatControls& chat = w.controls;
    QSignalSpy changed(&chat, &ChatControls::settingsChanged);
    std::optional<QColor> answer;
    chat.setColourPicker([&](const QColor&, const QString&) { return answer; });

    QMenu options;
    chat.addOptionsTo(&options);
    QStringList texts;
    for (QAction* a : options.actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Text Color", "Action Color", "Text Size", "Scroll Chat Off",
                                  "Clear Main Chat"}));

    const auto checkedSize = [&]() -> QString {
        for (QAction* a : chat.textSizeMenu()->actions())
            if (a->isChecked()) return a->objectName();
        return QString();
    };
    // Setting a size from code updates the pane and the check mark but does not count as a change.
    // Size 9 has no menu entry, so no entry is checked.
    chat.setTextSize(12);
    EXPECT_EQ(w.pane().textSize(), 12);
    EXPECT_EQ(checkedSize(), QStringLiteral("N12"));
    chat.setTextSize(9);
    EXPECT_EQ(w.pane().textSize(), 9);
    EXPECT_EQ(checkedSize(), QString());
    EXPECT_EQ(changed.count(), 0); // loading is not a change
    // Choosing from the menu is a user change and signals once.
    for (QAction* a : chat.textSizeMenu()->actions())
        if (a->objectName() == QStringLiteral("N14")) a->trigger();
    EXPECT_EQ(w.pane().textSize(), 14);
    EXPECT_EQ(checkedSize(), QStringLiteral("N14"));
    EXPECT_EQ(changed.count(), 1);

    // Text colour: only a confirmed choice changes it and is saved.
    answer.reset();
    chat.textColourAction()->trigger();
    EXPECT_EQ(chat.textColour(), colourtext::rgb(0, 0, 0));
    EXPECT_EQ(changed.count(), 1);
    answer = QColor(0xFF, 0x80, 0x00);
    chat.textColourAction()->trigger();
    // The orange is stored with red in the low byte, and the entry shows the new text colour.
    EXPECT_EQ(chat.textColour(), 0x000080FFu);
    EXPECT_EQ(w.entry().textColour(), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(changed.count(), 2);

    // Action colour: saved whether confirmed or cancelled.
    answer.reset();
    chat.actionColourAction()->trigger();
    EXPECT_EQ(chat.actionColour(), colourtext::rgb(0, 0, 0));
    EXPECT_EQ(changed.count(), 3);
    answer = QColor(0, 0x80, 0);
    chat.actionColourAction()->trigger();
    EXPECT_EQ(chat.actionColour(), colourtext::rgb(0, 0x80, 0));
    EXPECT_EQ(changed.count(), 4);
}
