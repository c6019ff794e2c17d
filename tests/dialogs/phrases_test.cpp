// Tests of the phrase editor window: filled from the owner, the typing limit,
// what "Done" hands over, the close box, captions and control names.
#include "phrases.h"

#include "art_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds one text per field, the stem followed by 1 up to kFieldCount, so the stem "p" gives "p1",
// "p2" and so on.
QStringList numbered(const QString& stem) {
    QStringList out;
    for (int n = 1; n <= Tphrases::kFieldCount; ++n)
        out.append(stem + QString::number(n));
    return out;
}

// Each test gets an editor whose source reads `owner` at call time and whose saver appends to
// `saved`, so a test can change `owner` between showings and count the saves.
class Phrases : public ::testing::Test {
  protected:
    Phrases() {
        editor.setSource([this] { return owner; });
        editor.setSaver([this](const QStringList& t) { saved.append(t); });
    }

    // Fields are found by object name, "phrase" plus the 1-based number. EXPECT is used rather
    // than ASSERT because a gtest ASSERT works only in a function returning void; a missing field
    // still fails the test.
    QLineEdit* field(int n) {
        auto* f = editor.findChild<QLineEdit*>(QStringLiteral("phrase") + QString::number(n));
        EXPECT_NE(f, nullptr) << n;
        return f;
    }
    QStringList fieldTexts() {
        QStringList out;
        for (int n = 1; n <= Tphrases::kFieldCount; ++n)
            out.append(field(n)->text());
        return out;
    }
    // Selecting all and pressing Backspace empties the field first. The new text then arrives as
    // single key presses, as a user would type it, so an empty text leaves the field cleared.
    void retype(int n, const QString& text) {
        QLineEdit* f = field(n);
        f->setFocus();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
    }
    // The ASSERT returns only from this helper, so a missing Done button fails the test while the
    // caller's later checks still run.
    void clickDone() {
        auto* done = editor.findChild<art::PictureButton*>(QStringLiteral("SelButton8"));
        ASSERT_NE(done, nullptr);
        QTest::mouseClick(done, Qt::LeftButton);
    }

    QStringList owner = numbered(QStringLiteral("phrase "));
    QList<QStringList> saved;
    // Declared last, so it is destroyed first, while the `owner` and `saved` that its callbacks
    // reach are still alive.
    Tphrases editor;
};

TEST_F(Phrases, ShowingFillsTheFieldsFromTheOwnersTexts) {
    const QString empty;
    const struct {
        const char* what;
        QStringList given;
        QStringList shown;
    } cases[] = {
        {"ten texts", numbered(QStringLiteral("p")), numbered(QStringLiteral("p"))},
        {"fewer texts leave the rest empty",
         {QStringLiteral("a"), QStringLiteral("b")},
         {QStringLiteral("a"), QStringLiteral("b"), empty, empty, empty, empty, empty, empty, empty,
          empty}},
        {"texts past the tenth are ignored", numbered(QStringLiteral("q")) + QStringList{"extra"},
         numbered(QStringLiteral("q"))},
        {"nothing at all", {}, QStringList(Tphrases::kFieldCount)},
    };
    // Each case gets a fresh editor with only a source, so no case sees another's texts; the
    // source returns c.given, which lives through the iteration.
    for (const auto& c : cases) {
        Tphrases e;
        e.setSource([&] { return c.given; });
        e.show();
        QStringList got;
        for (int n = 1; n <= Tphrases::kFieldCount; ++n)
            got.append(
                e.findChild<QLineEdit*>(QStringLiteral("phrase") + QString::number(n))->text());
        EXPECT_EQ(got, c.shown) << c.what;
    }
}

TEST_F(Phrases, TypingStopsAtFiftyCharacters) {
    editor.show();
    for (int n = 1; n <= Tphrases::kFieldCount; ++n)
        EXPECT_EQ(field(n)->maxLength(), 50) << n;
    // 45 x's then 15 letters make 60 characters, so the first 50 are the x's and "abcde".
    const QString sixty =
        QString(QLatin1Char('x')).repeated(45) + QStringLiteral("abcdefghijklmno");
    retype(3, sixty);
    EXPECT_EQ(field(3)->text(), sixty.left(50));
    clickDone();
    ASSERT_EQ(saved.size(), 1);
    // Field 3 is index 2 of the handed list.
    EXPECT_EQ(saved.first().at(2), sixty.left(50));
}

TEST_F(Phrases, DoneHandsAllTenInOrderAndCloses) {
    const QString long70 = QString(QLatin1Char('L')).repeated(70);
    // Index 5 is field 6; at 70 characters it is longer than the field's 50-character limit.
    owner[5] = long70; // from a hand-edited settings file
    editor.PrhaseList1Click();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.isModal()) << "the table stays usable";

    retype(1, QStringLiteral("/me waves"));
    retype(4, QString());
    retype(10, QStringLiteral("Sounds!"));
    clickDone();

    QStringList expected = owner;
    expected[0] = QStringLiteral("/me waves"); // stored as typed, prefix and all
    expected[3] = QString();                   // a cleared field goes too
    expected[9] = QStringLiteral("Sounds!");
    // A field left alone hands back the owner's full 70 characters, not the 50 the field can show.
    expected[5] = long70; // untouched: handed back whole
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first(), expected);
    EXPECT_FALSE(editor.isVisible());

    // Editing the long text starts from what the field shows and is limited.
    editor.PrhaseList1Click();
    // The field holds only the first 50 characters, and Backspace at its end leaves 49. Once the
    // field is edited, its own text is what Done hands over: 70, then 50 shown, then 49 saved.
    field(6)->setFocus();
    field(6)->end(false);
    QTest::keyClick(field(6), Qt::Key_Backspace);
    clickDone();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.last().at(5), long70.left(49));
}

TEST_F(Phrases, TheCloseBoxHandsNothingAndTheNextShowStartsFromTheOwner) {
    // Both ways of closing without Done are tried: the window's close() and Escape typed in a
    // field; neither reaches the saver.
    for (const bool escape : {false, true}) {
        owner = numbered(escape ? QStringLiteral("second ") : QStringLiteral("first "));
        editor.PrhaseList1Click();
        retype(2, QStringLiteral("abandoned"));
        if (escape)
            QTest::keyClick(field(2), Qt::Key_Escape);
        else
            editor.close();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(saved.isEmpty());
        // The owner changes after the close and that change must appear on the next show, so the
        // fields are refilled from the source at each showing and the abandoned text is gone.
        owner[0] = QStringLiteral("changed by the owner meanwhile");
        editor.show();
        EXPECT_EQ(fieldTexts(), owner) << "escape " << escape;
        editor.hide();
    }
}

TEST_F(Phrases, OpeningAgainWhileOpenStartsOverFromTheOwner) {
    // A second open while the window is up drops the half-typed field 7 and rereads every text,
    // including the owner's new one.
    editor.PrhaseList1Click();
    retype(7, QStringLiteral("half done"));
    owner[6] = QStringLiteral("from the buttons");
    editor.PrhaseList1Click();
    EXPECT_EQ(fieldTexts(), owner);
    clickDone();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first(), owner);
}

TEST_F(Phrases, CaptionsNamesAndTitle) {
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Cribbage - Phrase Buttons"));
    for (int n = 1; n <= Tphrases::kFieldCount; ++n) {
        const QString name = QStringLiteral("label_phrase") + QString::number(n);
        auto* caption = editor.findChild<QLabel*>(name);
        ASSERT_NE(caption, nullptr) << n;
        // The tenth caption reads "Phrase Button 0:", and the others carry their own number, so n
        // 3 gives "Phrase Button 3:".
        EXPECT_EQ(caption->text(), QStringLiteral("Phrase Button %1:").arg(n == 10 ? 0 : n));
        EXPECT_EQ(caption->buddy(), field(n)) << "a caption belongs to the field on its right";
    }
    auto* done = editor.findChild<art::PictureButton*>(QStringLiteral("SelButton8"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Done"));
}

TEST(PhrasesAlone, DoneWithoutASaverOnlyCloses) {
    Tphrases editor;
    editor.show();
    // With neither source nor saver set, showing leaves kFieldCount empty texts and Done only
    // hides the window.
    EXPECT_EQ(editor.texts(), QStringList(Tphrases::kFieldCount));
    QTest::mouseClick(editor.findChild<art::PictureButton*>(QStringLiteral("SelButton8")),
                      Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
}

} // namespace
