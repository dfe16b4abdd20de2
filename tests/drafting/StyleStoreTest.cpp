#include "drafting/StyleStore.h"

#include "drafting/ProviderKind.h"
#include "foundation/SettingsStore.h"
#include "platform/fake/FakeDefaultsStore.h"
#include "platform/fake/FakeSecretStore.h"
#include "support/Clock.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/StoredNames.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lumeno {
namespace {

class StyleStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("style.json")); }

    std::unique_ptr<StyleStore> openStore() { return std::make_unique<StyleStore>(path(), settings, clock); }

    void writeFile(const QByteArray& bytes) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray fileBytes(const QString& name = QStringLiteral("style.json")) const {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList asideFiles() const {
        return QDir(dir.path()).entryList({QStringLiteral("style.json.unreadable-*")}, QDir::Files);
    }

    QTemporaryDir dir;
    FakeDefaultsStore defaults;
    FakeSecretStore secrets;
    SettingsStore settings{defaults, secrets};
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC)};
};

TEST_F(StyleStoreTest, FirstRunLearnsFromEditsOnceAndLeavesTheUsersChoiceAfterwards) {
    auto store = openStore();
    EXPECT_TRUE(store->profile().learnFromEdits);
    EXPECT_TRUE(settings.learnFromEditsDefaultOn());
    store->finishDiskWork();
    EXPECT_TRUE(QFile::exists(path()));

    StyleProfile off = store->profile();
    off.learnFromEdits = false;
    store->setProfile(off);
    store->finishDiskWork();
    store = openStore();
    EXPECT_FALSE(store->profile().learnFromEdits);
}

TEST_F(StyleStoreTest, SavesEveryChangeOwnerOnlyInOurJsonFormat) {
    auto store = openStore();
    StyleProfile profile = store->profile();
    profile.name = QStringLiteral("Maya Lindqvist");
    profile.signAsName = QStringLiteral("Maya");
    profile.emailSignOff = QStringLiteral("Cheers,");
    profile.tone = StyleProfile::Tone::direct;
    profile.formality = StyleProfile::Formality::casual;
    profile.length = StyleProfile::Length::short_;
    profile.samples = QStringLiteral("Sure thing / see you at 5");
    store->setProfile(profile);

    store->finishDiskWork();
    EXPECT_EQ(openStore()->profile(), profile);
    store->finishDiskWork();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    store->finishDiskWork();
    EXPECT_EQ(fileBytes(), QByteArray("{\n"
                                      "  \"emailSignOff\" : \"Cheers,\",\n"
                                      "  \"formality\" : \"casual\",\n"
                                      "  \"learnFromEdits\" : true,\n"
                                      "  \"learnedExamples\" : [],\n"
                                      "  \"length\" : \"short\",\n"
                                      "  \"name\" : \"Maya Lindqvist\",\n"
                                      "  \"samples\" : \"Sure thing \\/ see you at 5\",\n"
                                      "  \"signAsName\" : \"Maya\",\n"
                                      "  \"tone\" : \"direct\"\n"
                                      "}"));
}

// The knobs and the provider as style.json and the settings store them, exactly.
TEST(StoredNamesTest, KnobsAndProviders) {
    EXPECT_EQ(testing::storedNames<StyleProfile::Length>(), "short normal");
    EXPECT_EQ(testing::storedNames<StyleProfile::Tone>(), "auto warm direct");
    EXPECT_EQ(testing::storedNames<StyleProfile::Formality>(), "auto casual formal");
    EXPECT_EQ(testing::storedNames<ProviderKind>(), "anthropic openai");
    for (const char* raw : {"short_", "auto_", "Auto", "OpenAI"}) {
        EXPECT_EQ(fromRawValue<StyleProfile::Length>(QString::fromUtf8(raw)), std::nullopt) << raw;
        EXPECT_EQ(fromRawValue<StyleProfile::Tone>(QString::fromUtf8(raw)), std::nullopt) << raw;
        EXPECT_EQ(fromRawValue<ProviderKind>(QString::fromUtf8(raw)), std::nullopt) << raw;
    }
}

TEST_F(StyleStoreTest, OlderFilesWithoutNewerKeysStillLoad) {
    settings.setLearnFromEditsDefaultOn(true);
    writeFile(R"({"name": "Maya", "tone": "warm", "learnedExamples": ["See you there!"]})");
    const auto store = openStore();
    EXPECT_EQ(store->profile().name, "Maya");
    EXPECT_EQ(store->profile().tone, StyleProfile::Tone::warm);
    EXPECT_EQ(store->profile().learnedExamples, QStringList{"See you there!"});
    EXPECT_EQ(store->profile().emailSignOff, "Best,");
    store->finishDiskWork();
    EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(StyleStoreTest, UnreadableFileIsMovedAsideBeforeAnythingIsWrittenOverIt) {
    settings.setLearnFromEditsDefaultOn(true);
    for (const QByteArray& unreadable : {QByteArray("{\"learnedExamples\": [\"Thanks!\""),
                                         QByteArray(R"({"tone": "sarcastic", "learnedExamples": ["Thanks!"]})"),
                                         QByteArray(R"({"learnedExamples": "Thanks!"})"), QByteArray("[]")}) {
        for (const QString& name : asideFiles())
            QFile::remove(dir.filePath(name));
        writeFile(unreadable);
        const auto store = openStore();
        EXPECT_EQ(store->profile(), StyleProfile()) << unreadable.toStdString();
        store->finishDiskWork();
        EXPECT_EQ(fileBytes(), unreadable) << "reading alone must not touch the file";

        store->addLearnedExample(QStringLiteral("Running 5 minutes late, start without me."));
        store->finishDiskWork();
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1) << unreadable.toStdString();
        EXPECT_EQ(aside.front(), QStringLiteral("style.json.unreadable-20260302T093000Z"));
        store->finishDiskWork();
        EXPECT_EQ(fileBytes(aside.front()), unreadable);
        store->finishDiskWork();
        EXPECT_EQ(openStore()->profile().learnedExamples, QStringList{"Running 5 minutes late, start without me."});
    }
}

TEST_F(StyleStoreTest, UnreadableFileOnFirstRunIsMovedAsideToo) {
    writeFile("not json at all");
    const auto store = openStore(); // the learning default saves at once
    store->finishDiskWork();
    ASSERT_EQ(asideFiles().size(), 1);
    store->finishDiskWork();
    EXPECT_EQ(fileBytes(asideFiles().front()), QByteArray("not json at all"));
    store->finishDiskWork();
    EXPECT_TRUE(openStore()->profile().learnFromEdits);
}

TEST_F(StyleStoreTest, AnUnreadableFileRemovedWhileRunningNeedsNoMovingAsideAndChangesAreSaved) {
    settings.setLearnFromEditsDefaultOn(true);
    writeFile("not json at all");
    const auto store = openStore();
    store->finishDiskWork();
    ASSERT_TRUE(QFile::remove(path()));

    store->addLearnedExample(QStringLiteral("Running 5 minutes late, start without me."));
    store->finishDiskWork();
    EXPECT_EQ(openStore()->profile().learnedExamples, QStringList{"Running 5 minutes late, start without me."});
    store->finishDiskWork();
    EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(StyleStoreTest, LearnedExamplesAreCleanUniqueAndBounded) {
    auto store = openStore();
    store->addLearnedExample(QStringLiteral("  \n  "));
    EXPECT_TRUE(store->profile().learnedExamples.isEmpty());

    store->addLearnedExample(QStringLiteral("\n  Here's the key: sk-ant-api03-AbCdEfGhIjKlMnOpQrStUvWxYz0123456789  \n"));
    ASSERT_EQ(store->profile().learnedExamples.size(), 1);
    EXPECT_EQ(store->profile().learnedExamples.front(), QStringLiteral("Here's the key: [redacted]"));

    for (int i = 1; i <= StyleStore::maxLearnedExamples + 5; ++i)
        store->addLearnedExample(QStringLiteral("Message %1").arg(i));
    const QStringList examples = store->profile().learnedExamples;
    ASSERT_EQ(examples.size(), StyleStore::maxLearnedExamples);
    EXPECT_EQ(examples.front(), QStringLiteral("Message 6"));
    EXPECT_EQ(examples.back(), QStringLiteral("Message 25"));

    // Sending the same text again makes it the newest instead of keeping two copies.
    store->addLearnedExample(QStringLiteral("Message 10"));
    EXPECT_EQ(store->profile().learnedExamples.count(QStringLiteral("Message 10")), 1);
    EXPECT_EQ(store->profile().learnedExamples.back(), QStringLiteral("Message 10"));

    const QString essay = QStringLiteral("A long paragraph of a message. ").repeated(300);
    store->addLearnedExample(essay);
    EXPECT_LE(store->profile().learnedExamples.back().size(), StyleStore::maxExampleCharacters);
    EXPECT_TRUE(store->profile().learnedExamples.back().endsWith(QStringLiteral("…")));

    // The essay pushed the oldest out; removing the now oldest leaves "Message 8" first.
    store->removeLearnedExample(0);
    EXPECT_EQ(store->profile().learnedExamples.front(), QStringLiteral("Message 8"));
    store->finishDiskWork();
    EXPECT_EQ(openStore()->profile(), store->profile());
}

TEST_F(StyleStoreTest, ResetClearsLearningAndKnobsButKeepsNamesAndSignOff) {
    auto store = openStore();
    StyleProfile profile = store->profile();
    profile.name = QStringLiteral("Maya Lindqvist");
    profile.signAsName = QStringLiteral("Maya");
    profile.emailSignOff = QStringLiteral("Warmly,");
    profile.samples = QStringLiteral("Hi all, quick update.");
    profile.tone = StyleProfile::Tone::warm;
    profile.formality = StyleProfile::Formality::formal;
    profile.length = StyleProfile::Length::short_;
    profile.learnedExamples = {QStringLiteral("See you!")};
    store->setProfile(profile);

    QSignalSpy changes(store.get(), &StyleStore::profileChanged);
    store->reset();
    EXPECT_EQ(changes.count(), 1);
    store->finishDiskWork();
    const StyleProfile reset = openStore()->profile();
    EXPECT_TRUE(reset.learnedExamples.isEmpty());
    EXPECT_EQ(reset.tone, StyleProfile::Tone::auto_);
    EXPECT_EQ(reset.formality, StyleProfile::Formality::auto_);
    EXPECT_EQ(reset.length, StyleProfile::Length::normal);
    EXPECT_EQ(reset.name, profile.name);
    EXPECT_EQ(reset.signAsName, profile.signAsName);
    EXPECT_EQ(reset.emailSignOff, profile.emailSignOff);
    EXPECT_EQ(reset.samples, profile.samples);

    store->setProfile(store->profile());
    EXPECT_EQ(changes.count(), 1) << "an unchanged profile tells no one";
}

TEST_F(StyleStoreTest, ResolvedNamesFallBackFromProfileToAccountToSystem) {
    auto store = openStore();
    store->systemUserName = [] { return QStringLiteral("maya (system)"); };
    EXPECT_EQ(store->resolvedName(), QStringLiteral("maya (system)"));
    store->accountName = [] { return QStringLiteral("  Maya L.  "); };
    EXPECT_EQ(store->resolvedName(), QStringLiteral("Maya L."));
    EXPECT_EQ(store->resolvedSignName(), QStringLiteral("Maya L."));
    StyleProfile profile = store->profile();
    profile.name = QStringLiteral("Maya Lindqvist");
    profile.signAsName = QStringLiteral("  ");
    store->setProfile(profile);
    EXPECT_EQ(store->resolvedName(), QStringLiteral("Maya Lindqvist"));
    EXPECT_EQ(store->resolvedSignName(), QStringLiteral("Maya Lindqvist"));
    profile.signAsName = QStringLiteral("M.");
    store->setProfile(profile);
    EXPECT_EQ(store->resolvedSignName(), QStringLiteral("M."));
}

} // namespace
} // namespace lumeno
