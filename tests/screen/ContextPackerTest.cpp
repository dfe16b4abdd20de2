#include "ScreenTestSupport.h"

#include "screen/ContextPacker.h"
#include "screen/TextCut.h"

#include <QCoroTask>

namespace lumeno {
namespace {

using testing::ScreenTest;
using Source = PackedContext::Source;

const QString secret = QStringLiteral("ghp_16C7e42F292c6912E7710c838347Ae178B4a");

ScreenReader::Conversation screenText(const QString& text, qsizetype fieldOffset = -1, bool truncated = false) {
    return {text, truncated, 12, 3, fieldOffset < 0 ? text.size() : fieldOffset};
}

QString thread(int characters) { return QString(characters, QLatin1Char('x')); }

class ContextPackerTest : public ScreenTest {
protected:
    ContextPacker packer{desktop.pasteboard(), clock, scheduler};

    void userCopies(const QString& text) { desktop.userCopies(PasteboardContents::plain(text)); }
    // What the inserter does around a paste: its own write, then the user's copy put back.
    void programPastesAndRestores() {
        const std::optional<PasteboardContents> users = desktop.clipboard();
        desktop.pasteboard().write(PasteboardContents::plain(QStringLiteral("the draft")));
        packer.noteOwnChange(desktop.changeCount(), false);
        desktop.pasteboard().write(users.value_or(PasteboardContents{}));
        packer.noteOwnChange(desktop.changeCount(), true);
    }
};

TEST_F(ContextPackerTest, WhatWasOnTheClipboardBeforeTheStartIsNoRecentCopy) {
    userCopies(QStringLiteral("copied before the program started"));
    ContextPacker fresh(desktop.pasteboard(), clock, scheduler);
    EXPECT_EQ(QCoro::waitFor(fresh.pack(std::nullopt, std::nullopt)), std::nullopt);
}

TEST_F(ContextPackerTest, TheSelectionComesFirstThenTheScreenThenARecentCopy) {
    userCopies(QStringLiteral("A copied paragraph from the contract."));
    const ScreenReader::Conversation screen = screenText(thread(120));

    EXPECT_EQ(QCoro::waitFor(packer.pack(QStringLiteral("  the selected line  "), screen)),
              (PackedContext{Source::selection, "the selected line", 0, false}));
    // A single selected character is no context: the screen is used.
    EXPECT_EQ(QCoro::waitFor(packer.pack(QStringLiteral("x"), screen))->source, Source::screen);
    // Screen text needs 120 characters; below that the recent copy is used.
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, screenText(thread(119))))->source, Source::clipboard);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, screenText(QStringLiteral("é").repeated(120))))->source, Source::screen);
}

TEST_F(ContextPackerTest, EveryTextIsRedactedAndItsSecretsCounted) {
    const std::optional<PackedContext> selected = QCoro::waitFor(packer.pack(QStringLiteral("token ") + secret, std::nullopt));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->text, QStringLiteral("token [redacted]"));
    EXPECT_EQ(selected->redactions, 1);

    const QString conversation = QStringLiteral("Ana: here is the key ") + secret + QStringLiteral("\n") + thread(130);
    const std::optional<PackedContext> screen = QCoro::waitFor(packer.pack(std::nullopt, screenText(conversation)));
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->text.contains(secret));
    EXPECT_EQ(screen->redactions, 1);

    userCopies(QStringLiteral("deploy with ") + secret + QStringLiteral(" and ") + secret);
    const std::optional<PackedContext> copied = QCoro::waitFor(packer.pack(std::nullopt, std::nullopt));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->redactions, 2);
    EXPECT_FALSE(copied->text.contains(secret));
}

TEST_F(ContextPackerTest, LongScreenTextKeepsThePartNearestTheField) {
    QStringList lines;
    for (int number = 1; number <= 400; ++number)
        lines.push_back(QStringLiteral("Message %1 of the thread").arg(number, 3, 10, QLatin1Char('0')));
    const QString above = lines.join(QLatin1Char('\n'));
    const QString below = QStringLiteral("\nBelow the field: reply options");
    const std::optional<PackedContext> packed =
        QCoro::waitFor(packer.pack(std::nullopt, screenText(above + below, above.size() + 1)));
    ASSERT_TRUE(packed);
    EXPECT_TRUE(packed->truncated);
    EXPECT_LE(packed->text.size(), ContextPacker::maximumCharacters);
    EXPECT_TRUE(packed->text.contains(QStringLiteral("Message 400 of the thread\nBelow the field")));
    EXPECT_FALSE(packed->text.contains(QStringLiteral("Message 001")));
    EXPECT_TRUE(packed->text.startsWith(QStringLiteral("Message "))); // cut at a line break
    // The field keeps its place in what was kept: right after the last message above it.
    ASSERT_TRUE(packed->fieldOffset);
    EXPECT_TRUE(packed->text.left(*packed->fieldOffset).endsWith(QStringLiteral("Message 400 of the thread\n")));
    EXPECT_EQ(packed->text.mid(*packed->fieldOffset), QStringLiteral("Below the field: reply options"));

    // A read the screen reader had to cut short stays marked as cut.
    EXPECT_TRUE(QCoro::waitFor(packer.pack(std::nullopt, screenText(thread(300), 300, true)))->truncated);
    EXPECT_FALSE(QCoro::waitFor(packer.pack(std::nullopt, screenText(thread(300))))->truncated);
}

TEST_F(ContextPackerTest, LongSelectionsAndCopiesLoseTheirMiddle) {
    const QString text = QStringLiteral("BEGIN ") + thread(20000) + QStringLiteral(" END");
    const std::optional<PackedContext> packed = QCoro::waitFor(packer.pack(text, std::nullopt));
    ASSERT_TRUE(packed);
    EXPECT_TRUE(packed->truncated);
    EXPECT_LE(packed->text.size(), ContextPacker::maximumCharacters);
    EXPECT_TRUE(packed->text.startsWith(QStringLiteral("BEGIN ")));
    EXPECT_TRUE(packed->text.endsWith(QStringLiteral(" END")));
    EXPECT_TRUE(packed->text.contains(TextCut::gapMarker()));

    userCopies(QStringLiteral("FIRST ") + thread(100000) + QStringLiteral(" LAST"));
    const std::optional<PackedContext> copied = QCoro::waitFor(packer.pack(std::nullopt, std::nullopt));
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->truncated);
    EXPECT_TRUE(copied->text.startsWith(QStringLiteral("FIRST ")) && copied->text.endsWith(QStringLiteral(" LAST")));
}

TEST_F(ContextPackerTest, ACopyCountsForTwoMinutesFromWhenTheWatchSawIt) {
    packer.start();
    userCopies(QStringLiteral("Copied a moment ago"));
    scheduler.advance(ContextPacker::watchInterval);
    scheduler.advance(ContextPacker::recentCopySeconds);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt))->text, QStringLiteral("Copied a moment ago"));

    scheduler.advance(0.05);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt)), std::nullopt);
}

TEST_F(ContextPackerTest, TheWatchDatesACopyAtTheTickThatSawIt) {
    packer.start();
    packer.start(); // still one watch: the stop below leaves nothing behind

    const QDateTime start = clock.now();
    scheduler.advance(0.5);
    userCopies(QStringLiteral("Copied between two ticks"));
    scheduler.advance(0.5);
    ASSERT_TRUE(packer.userCopyTime());
    EXPECT_EQ(start.msecsTo(*packer.userCopyTime()), 750);
    EXPECT_EQ(packer.lastSeenChange(), desktop.changeCount());

    packer.stop();
    EXPECT_EQ(scheduler.pendingCount(), 0);
    packer.start(); // a watch stopped can start again
    userCopies(QStringLiteral("Copied after the restart"));
    scheduler.advance(ContextPacker::watchInterval);
    EXPECT_EQ(packer.lastSeenChange(), desktop.changeCount());
}

TEST_F(ContextPackerTest, TheProgramsOwnWritesAreNeverTakenForTheUsersCopy) {
    packer.start();
    programPastesAndRestores(); // nothing of the user's on the clipboard: the restore clears it
    scheduler.advance(1.5);
    EXPECT_EQ(packer.userCopyTime(), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt)), std::nullopt);

    desktop.pasteboard().write(PasteboardContents::plain(QStringLiteral("Copy Last Draft")));
    packer.noteOwnChange(desktop.changeCount(), false);
    scheduler.advance(1.5);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt)), std::nullopt);
}

// A clipboard manager that puts its last entry back on a clipboard left empty after a paste hands back the
// program's own draft: that is never the user's copy. The next real copy is.
TEST_F(ContextPackerTest, ADraftAClipboardManagerOffersAgainIsNotTheUsersCopy) {
    const QString draft = QStringLiteral("Thursday at ten works for me.");
    packer.noteOwnDraft(draft);
    desktop.pasteboard().write(PasteboardContents::plain(draft));
    packer.noteOwnChange(desktop.changeCount(), false);
    desktop.pasteboard().write(PasteboardContents{});
    packer.noteOwnChange(desktop.changeCount(), true);
    userCopies(draft + QStringLiteral("\n")); // the manager, as it keeps it
    EXPECT_FALSE(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt)).has_value());

    userCopies(QStringLiteral("Can we meet on Thursday?"));
    const std::optional<PackedContext> copied = QCoro::waitFor(packer.pack(std::nullopt, std::nullopt));
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->text, QStringLiteral("Can we meet on Thursday?"));
}

TEST_F(ContextPackerTest, TheUsersCopyPutBackAfterAPasteStillCounts) {
    packer.start();
    userCopies(QStringLiteral("Ana's question about the invoice"));
    scheduler.advance(0.75);
    const std::optional<QDateTime> copied = packer.userCopyTime();
    programPastesAndRestores();
    scheduler.advance(0.75);
    EXPECT_EQ(packer.userCopyTime(), copied);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt))->source, Source::clipboard);

    // Our draft left on the clipboard is not the user's copy.
    desktop.pasteboard().write(PasteboardContents::plain(QStringLiteral("the draft")));
    packer.noteOwnChange(desktop.changeCount(), false);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt)), std::nullopt);
}

TEST_F(ContextPackerTest, ConcealedTransientAndGeneratedItemsAreNeverRead) {
    for (auto mark : {&PasteboardContents::concealed, &PasteboardContents::transient, &PasteboardContents::autoGenerated}) {
        PasteboardContents copy = PasteboardContents::plain(QStringLiteral("hunter2 is the password for the vault"));
        copy.*mark = true;
        desktop.userCopies(copy);
        EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt)), std::nullopt);
    }
    PasteboardContents htmlOnly;
    htmlOnly.html = QStringLiteral("<b>only rich text</b>");
    desktop.userCopies(htmlOnly);
    EXPECT_EQ(QCoro::waitFor(packer.pack(std::nullopt, std::nullopt)), std::nullopt);
}

} // namespace
} // namespace lumeno
