// The about and help windows: the version the log-in sends, the help page's
// facts about this table's rules and controls, its pictures, and its scrolling.
#include "about.h"
#include "help.h"
#include "version.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(About, ShowsTheNameAndTheVersionTheLogInSends) {
    Tabout about;
    about.About1Click();
    EXPECT_TRUE(about.isVisible());
    auto* version = about.findChild<QLabel*>("version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().toStdString(), "2.0.5");
    EXPECT_EQ(about.version().toStdString(), base::kVersion);
    auto* heading = about.findChild<QLabel*>("label_heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text().toStdString(), "Cribbage");
    EXPECT_FALSE(about.findChild<QLabel*>("label_about")->text().isEmpty());
}

TEST(Help, ThePageTellsThisTablesRulesAndControls) {
    Thelp help;
    const QString page = help.text()->toPlainText();
    const char* const facts[] = {
        // the deal and the crib for each kind of game
        "six cards each", "Three players", "top of the stock", "Four players", "Partners",
        // the starter
        "2 for his heels",
        // the play
        "exactly 15", "exactly 31", "three of a kind", "a Jack pairs only with a Jack",
        "1 for the go", "last card of the round",
        "At this table an Ace may also follow a King in a run", "King, Ace, 2 is no run",
        // the show
        "Fifteens", "Pairs", "Runs", "Here too an Ace may follow a King", "Flush",
        "The crib is counted like a hand", "Nobs",
        // the game's length
        "121", "61",
        // using the table
        "Right-click", "1–6", "Enter", "sorts", "Escape", "asks for a hint", "Done", "/me",
        "quick phrases", "chatter sounds", "Just Watch", "Spectators", "View Tally"};
    for (const char* fact : facts)
        EXPECT_TRUE(page.contains(QString::fromUtf8(fact))) << fact;
}

TEST(Help, EveryPictureIsPaintedAndThePageScrolls) {
    Thelp help;
    help.resize(560, 520);
    help.show();
    QTextDocument* doc = help.text()->document();
    const QString html = doc->toHtml();
    ASSERT_FALSE(Thelp::pictureNames().isEmpty());
    for (const QString& name : Thelp::pictureNames()) {
        EXPECT_TRUE(html.contains(name)) << name.toStdString() << " is not on the page";
        const QImage img = doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        ASSERT_FALSE(img.isNull()) << name.toStdString();
        // Painted, not blank: some pixels are opaque and not all alike.
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (qAlpha(img.pixel(x, y)) == 255) colours.insert(img.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << name.toStdString();
    }
    QScrollBar* bar = help.text()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "the page is longer than the window";
    bar->setValue(bar->maximum());
    help.HowtoPlay1Click();
    EXPECT_EQ(bar->value(), 0) << "opened again, the page starts at the top";
}

} // namespace
