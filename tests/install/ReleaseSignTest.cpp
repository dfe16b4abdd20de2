// The maker's signing script: a key pair made here, an appcast item whose Ed25519 signature openssl
// verifies against the public key the bundle would carry, and no verification for a changed archive or
// another key.
#include "foundation/AppBundle.h"
#include "testsupport/Command.h"
#include "testsupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace lumeno {
namespace {

using testing::CommandRun;
using testing::runCommand;

const QString updateNamespace = QStringLiteral("https://lumeno.app/xml/update");

// What an appcast reader takes from an item.
struct Item {
    std::map<QString, QString> texts;      // "lumeno:version", "description"... (prefix by namespace)
    std::map<QString, QString> enclosure;  // "url", "length", "type", "lumeno:edSignature"
};

std::optional<Item> parseItem(const QString& xml) {
    Item item;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString prefix = reader.namespaceUri() == updateNamespace ? QStringLiteral("lumeno:") : QString();
        const QString name = prefix + reader.name().toString();
        if (name == QLatin1String("item"))
            continue;
        if (name == QLatin1String("enclosure")) {
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const bool ours = attribute.namespaceUri() == updateNamespace;
                item.enclosure[(ours ? QStringLiteral("lumeno:") : QString()) + attribute.name().toString()] =
                    attribute.value().toString();
            }
            reader.skipCurrentElement();
            continue;
        }
        item.texts[name] = reader.readElementText();
    }
    if (reader.hasError())
        return std::nullopt;
    return item;
}

class ReleaseSignTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()) << folder.errorString().toStdString(); }
    static CommandRun script(const QStringList& arguments) {
        return runCommand(QStringLiteral(LUMENO_RELEASE_SIGN), arguments);
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A key pair in `name`/; the base64 public key keygen printed.
    QString keygen(const QString& name) const {
        const CommandRun made = script({QStringLiteral("keygen"), path(name)});
        EXPECT_EQ(made.status, 0) << made.log();
        return made.output.trimmed();
    }
    // Whether openssl finds `signature` (base64) good for `archive` under the raw public key (base64).
    bool verifies(const QString& publicKey, const QString& archive, const QString& signature) const {
        // DER SubjectPublicKeyInfo of an Ed25519 key: a fixed 12-byte header, then the 32 key bytes.
        writeFile(QStringLiteral("public.der"),
                  QByteArray::fromHex("302a300506032b6570032100") + QByteArray::fromBase64(publicKey.toLatin1()));
        writeFile(QStringLiteral("signature"), QByteArray::fromBase64(signature.toLatin1()));
        const CommandRun checked = runCommand(
            QStringLiteral("openssl"),
            {QStringLiteral("pkeyutl"), QStringLiteral("-verify"), QStringLiteral("-pubin"), QStringLiteral("-keyform"),
             QStringLiteral("DER"), QStringLiteral("-inkey"), path(QStringLiteral("public.der")), QStringLiteral("-rawin"),
             QStringLiteral("-in"), archive, QStringLiteral("-sigfile"), path(QStringLiteral("signature"))});
        return checked.status == 0;
    }

    QTemporaryDir folder;
};

TEST_F(ReleaseSignTest, KeygenMakesAnOwnerOnlyKeyWhosePublicHalfTheBundleTakesAndNeverReplacesIt) {
    const QString publicKey = keygen(QStringLiteral("keys"));
    const QString privateKey = path(QStringLiteral("keys/update-private.pem"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(privateKey).permissions() & others, QFile::Permissions());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("keys"))).permissions() & others, QFile::Permissions());

    writeFile(QStringLiteral("bundle.properties"),
              "identifier=app.lumeno.Lumeno\nversion=1.0.0\npublic-key=" + publicKey.toLatin1() + "\n");
    const std::variant<AppBundle, QString> bundle = AppBundle::read(folder.path());
    ASSERT_TRUE(std::holds_alternative<AppBundle>(bundle)) << std::get<QString>(bundle).toStdString();
    EXPECT_EQ(std::get<AppBundle>(bundle).publicKey.size(), 32);

    QFile key(privateKey);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray before = key.readAll();
    key.close();
    const CommandRun again = script({QStringLiteral("keygen"), path(QStringLiteral("keys"))});
    EXPECT_NE(again.status, 0);
    EXPECT_TRUE(again.errors.contains(QStringLiteral("exists already"))) << again.log();
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), before);
}

TEST_F(ReleaseSignTest, TheItemCarriesTheReleaseAndASignatureThatOnlyTheSignedArchiveAndKeyVerify) {
    const QString publicKey = keygen(QStringLiteral("keys"));
    const QString otherKey = keygen(QStringLiteral("other"));
    QByteArray archive(70000, '\0');
    for (qsizetype index = 0; index < archive.size(); ++index)
        archive[index] = char(index * 7919 % 251);
    writeFile(QStringLiteral("lumeno.tar.gz"), archive);
    const QString archivePath = path(QStringLiteral("lumeno.tar.gz"));
    const QString url = QStringLiteral("https://updates.example.com/get?file=lumeno.tar.gz&channel=\"stable\"");

    const CommandRun signing = script({QStringLiteral("sign"), path(QStringLiteral("keys/update-private.pem")),
                                       archivePath, QStringLiteral("1.10.0"), QStringLiteral("1.10 <beta> & more"), url,
                                       QStringLiteral("--description"), QStringLiteral("<p>Fixes</p>"),
                                       QStringLiteral("--minimum-system-version"), QStringLiteral("12")});
    ASSERT_EQ(signing.status, 0) << signing.log();
    const std::optional<Item> item = parseItem(signing.output);
    ASSERT_TRUE(item) << signing.output.toStdString();
    EXPECT_EQ(item->texts.at(QStringLiteral("lumeno:version")), QStringLiteral("1.10.0"));
    EXPECT_EQ(item->texts.at(QStringLiteral("lumeno:shortVersionString")), QStringLiteral("1.10 <beta> & more"));
    EXPECT_EQ(item->texts.at(QStringLiteral("description")), QStringLiteral("<p>Fixes</p>"));
    EXPECT_EQ(item->texts.at(QStringLiteral("lumeno:minimumSystemVersion")), QStringLiteral("12"));
    EXPECT_EQ(item->texts.count(QStringLiteral("lumeno:releaseNotesLink")), 0u);
    EXPECT_EQ(item->enclosure.at(QStringLiteral("url")), url);
    EXPECT_EQ(item->enclosure.at(QStringLiteral("length")), QString::number(archive.size()));
    EXPECT_EQ(item->enclosure.at(QStringLiteral("type")), QStringLiteral("application/x-gtar"));
    const QString signature = item->enclosure.at(QStringLiteral("lumeno:edSignature"));
    EXPECT_EQ(QByteArray::fromBase64(signature.toLatin1()).size(), 64);

    EXPECT_TRUE(verifies(publicKey, archivePath, signature));
    EXPECT_FALSE(verifies(otherKey, archivePath, signature));
    archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 1);
    writeFile(QStringLiteral("lumeno.tar.gz"), archive);
    EXPECT_FALSE(verifies(publicKey, archivePath, signature));
}

TEST_F(ReleaseSignTest, SigningRefusesWhatItCannotSign) {
    keygen(QStringLiteral("keys"));
    const QString key = path(QStringLiteral("keys/update-private.pem"));
    writeFile(QStringLiteral("lumeno.tar.gz"), "archive");
    writeFile(QStringLiteral("not-a-key.pem"), "-----BEGIN PRIVATE KEY-----\nbroken\n");
    const auto sign = [&](const QString& privateKey, const QString& archive, const QString& version) {
        return script({QStringLiteral("sign"), privateKey, archive, version, QStringLiteral("1.0"),
                       QStringLiteral("https://updates.example.com/lumeno.tar.gz")});
    };
    for (const CommandRun& refused :
         {sign(key, path(QStringLiteral("missing.tar.gz")), QStringLiteral("1.0.0")),
          sign(path(QStringLiteral("not-a-key.pem")), path(QStringLiteral("lumeno.tar.gz")), QStringLiteral("1.0.0")),
          sign(key, path(QStringLiteral("lumeno.tar.gz")), QString())}) {
        EXPECT_NE(refused.status, 0) << refused.log();
        EXPECT_EQ(refused.output, QString()) << "no item for a release that could not be signed";
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("release-sign.sh: "))) << refused.log();
    }
}

// The release archive of this build: its application folder alone, whose bundle says it is an install, so
// that the folder an update puts in place updates itself again.
TEST_F(ReleaseSignTest, TheReleaseArchiveOfThisBuildIsItsApplicationFolderMarkedAsAnInstall) {
    const CommandRun built = runCommand(QStringLiteral(LUMENO_CMAKE), {QStringLiteral("--build"), QStringLiteral(LUMENO_BUILD_DIR),
                                                                       QStringLiteral("--target"), QStringLiteral("release-archive")});
    ASSERT_EQ(built.status, 0) << built.log();
    const QString archive = QDir(QStringLiteral(LUMENO_BUILD_DIR)).filePath(QStringLiteral(LUMENO_RELEASE_ARCHIVE));
    const CommandRun listing = runCommand(QStringLiteral("tar"), {QStringLiteral("tzf"), archive});
    ASSERT_EQ(listing.status, 0) << listing.log();
    QStringList entries = listing.output.split(u'\n', Qt::SkipEmptyParts);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("lumeno/"), QStringLiteral("lumeno/bundle.properties"),
                                    QStringLiteral("lumeno/lumeno")}));
    const CommandRun bundle = runCommand(QStringLiteral("tar"), {QStringLiteral("xzOf"), archive, QStringLiteral("lumeno/bundle.properties")});
    ASSERT_EQ(bundle.status, 0) << bundle.log();
    EXPECT_TRUE(bundle.output.contains(QStringLiteral("\ninstallation=install\n"))) << bundle.output.toStdString();
    EXPECT_TRUE(bundle.output.contains(QStringLiteral("\nversion=" LUMENO_VERSION "\n"))) << bundle.output.toStdString();
}

// A build folder as the script meets one: configured with the project's own rules for what a release says
// of itself (its bundle beside the program) and a target release-archive that packs
// lumeno-<version>-linux-<arch>.tar.gz.
class ReleaseOfABuild : public ReleaseSignTest {
protected:
    // The build's sources at `version`, configured with `feed` and `publicKey`.
    CommandRun configureWith(const QString& feed, const QString& publicKey, const QString& version = QStringLiteral("2.3.0")) {
        writeSources(version);
        return runCommand(QStringLiteral(LUMENO_CMAKE),
                          {QStringLiteral("-S"), path(QStringLiteral("source")), QStringLiteral("-B"), path(QStringLiteral("build")),
                           QStringLiteral("-DLUMENO_UPDATE_FEED=") + feed, QStringLiteral("-DLUMENO_UPDATE_PUBLIC_KEY=") + publicKey});
    }
    QString configure(const QString& feed, const QString& publicKey, const QString& version = QStringLiteral("2.3.0")) {
        const CommandRun configuring = configureWith(feed, publicKey, version);
        EXPECT_EQ(configuring.status, 0) << configuring.log();
        return path(QStringLiteral("build"));
    }
    // The sources raised to `version`, not configured again.
    void writeSources(const QString& version) {
        QDir().mkpath(path(QStringLiteral("source/lumeno")));
        writeFile(QStringLiteral("source/lumeno/lumeno"), "#!/bin/sh\n");
        writeFile(QStringLiteral("source/CMakeLists.txt"),
                  QStringLiteral("cmake_minimum_required(VERSION 3.25)\nproject(Release VERSION %1 LANGUAGES NONE)\n"
                                 "include(\"%2/cmake/Release.cmake\")\n"
                                 "file(WRITE ${CMAKE_BINARY_DIR}/src/bundle.properties \"identifier=app.lumeno.Lumeno\\n"
                                 "version=${PROJECT_VERSION}\\ndisplay-version=${LUMENO_DISPLAY_VERSION}\\n"
                                 "feed=${LUMENO_UPDATE_FEED}\\npublic-key=${LUMENO_UPDATE_PUBLIC_KEY}\\n"
                                 "installation=build\\n\")\n"
                                 "add_custom_target(release-archive COMMAND ${CMAKE_COMMAND} -E tar czf "
                                 "${CMAKE_BINARY_DIR}/lumeno-${PROJECT_VERSION}-linux-x86_64.tar.gz lumeno "
                                 "WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})\n")
                      .arg(version, QStringLiteral(LUMENO_SOURCE_DIR))
                      .toUtf8());
    }
    CommandRun release(const QString& build) {
        return script({QStringLiteral("release"), path(QStringLiteral("keys/update-private.pem")), build,
                       QStringLiteral("https://updates.example.com/releases/")});
    }
};

TEST_F(ReleaseOfABuild, IsItsArchiveSignedForItsVersion) {
    const QString publicKey = keygen(QStringLiteral("keys"));
    const QString build = configure(QStringLiteral("https://updates.example.com/appcast.xml"), publicKey);
    const CommandRun released = release(build);
    ASSERT_EQ(released.status, 0) << released.log();
    const std::optional<Item> item = parseItem(released.output);
    ASSERT_TRUE(item) << released.output.toStdString();
    EXPECT_EQ(item->texts.at(QStringLiteral("lumeno:version")), QStringLiteral("2.3.0"));
    EXPECT_EQ(item->texts.at(QStringLiteral("lumeno:shortVersionString")), QStringLiteral("2.3"));
    EXPECT_EQ(item->enclosure.at(QStringLiteral("url")),
              QStringLiteral("https://updates.example.com/releases/lumeno-2.3.0-linux-x86_64.tar.gz"));
    const QString archive = QDir(build).filePath(QStringLiteral("lumeno-2.3.0-linux-x86_64.tar.gz"));
    EXPECT_EQ(item->enclosure.at(QStringLiteral("length")), QString::number(QFileInfo(archive).size()));
    EXPECT_TRUE(verifies(publicKey, archive, item->enclosure.at(QStringLiteral("lumeno:edSignature"))));
}

// The maker raises the version in the sources and releases at once: the release is of the new version,
// and a patch release is shown with its patch.
TEST_F(ReleaseOfABuild, TakesTheVersionJustRaisedAndShowsAPatchRelease) {
    const QString publicKey = keygen(QStringLiteral("keys"));
    const QString feed = QStringLiteral("https://updates.example.com/appcast.xml");
    const QString build = configure(feed, publicKey);
    for (const auto& [version, shown] : {std::pair{QStringLiteral("2.3.1"), QStringLiteral("2.3.1")},
                                         std::pair{QStringLiteral("3.0.0"), QStringLiteral("3.0")}}) {
        writeSources(version);
        const CommandRun released = release(build);
        ASSERT_EQ(released.status, 0) << released.log();
        const std::optional<Item> item = parseItem(released.output);
        ASSERT_TRUE(item) << released.output.toStdString();
        EXPECT_EQ(item->texts.at(QStringLiteral("lumeno:version")), version);
        EXPECT_EQ(item->texts.at(QStringLiteral("lumeno:shortVersionString")), shown);
        EXPECT_EQ(item->texts.at(QStringLiteral("title")), QStringLiteral("Lumeno ") + shown);
        EXPECT_EQ(item->enclosure.at(QStringLiteral("url")),
                  QStringLiteral("https://updates.example.com/releases/lumeno-%1-linux-x86_64.tar.gz").arg(version));
    }
}

// Signed with another key than the build's, every installed copy would refuse the release: nothing is
// built, and the maker is told both keys.
TEST_F(ReleaseOfABuild, SignedWithAKeyOtherThanTheBuildsIsRefusedNamingBoth) {
    const QString configuredKey = keygen(QStringLiteral("configured"));
    const QString signingKey = keygen(QStringLiteral("keys"));
    const QString build = configure(QStringLiteral("https://updates.example.com/appcast.xml"), configuredKey);
    const CommandRun refused = release(build);
    EXPECT_NE(refused.status, 0) << refused.log();
    EXPECT_EQ(refused.output, QString()) << "no item";
    EXPECT_TRUE(refused.errors.contains(configuredKey)) << refused.log();
    EXPECT_TRUE(refused.errors.contains(signingKey)) << refused.log();
    EXPECT_TRUE(refused.errors.contains(path(QStringLiteral("keys/update-private.pem")))) << refused.log();
    EXPECT_FALSE(QFileInfo::exists(QDir(build).filePath(QStringLiteral("lumeno-2.3.0-linux-x86_64.tar.gz"))))
        << "nothing is built";

    // Nor is a private key openssl cannot read as one.
    writeFile(QStringLiteral("keys/update-private.pem"), "-----BEGIN PRIVATE KEY-----\nbroken\n");
    const CommandRun unreadable = release(build);
    EXPECT_NE(unreadable.status, 0) << unreadable.log();
    EXPECT_TRUE(unreadable.errors.contains(QStringLiteral("is not an Ed25519 private key"))) << unreadable.log();
}

// Every installed copy would refuse such a feed at each start and never check for updates: the build is
// not configured. The program's rule: https to any host, plain http to this machine alone.
TEST_F(ReleaseOfABuild, AFeedInstalledCopiesWouldRefuseIsRefusedWhenTheBuildIsConfigured) {
    const QString publicKey = keygen(QStringLiteral("keys"));
    for (const QString& feed : {QStringLiteral("https://updates.example.com/appcast.xml"),
                                QStringLiteral("HTTPS://Updates.Example.com:8443/feed?channel=stable"),
                                QStringLiteral("http://127.0.0.1:8000/appcast.xml"), QStringLiteral("http://localhost/appcast.xml"),
                                QStringLiteral("http://[::1]:8000/appcast.xml"), QStringLiteral("http://127.8.9.10/feed")}) {
        const CommandRun accepted = configureWith(feed, publicKey);
        EXPECT_EQ(accepted.status, 0) << feed.toStdString() << "\n" << accepted.log();
    }
    for (const QString& feed : {QStringLiteral("http://updates.example.com/appcast.xml"),
                                QStringLiteral("http://127.0.0.1@updates.example.com/appcast.xml"),
                                QStringLiteral("http://localhost.example.com/appcast.xml"), QStringLiteral("http://[::2]/appcast.xml"),
                                QStringLiteral("http://127.0.0.256/appcast.xml"), QStringLiteral("ftp://127.0.0.1/appcast.xml"),
                                QStringLiteral("https:///appcast.xml"), QStringLiteral("https://updates example.com/"),
                                QStringLiteral("updates.example.com/appcast.xml")}) {
        const CommandRun refused = configureWith(feed, publicKey);
        EXPECT_NE(refused.status, 0) << feed.toStdString();
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("LUMENO_UPDATE_FEED=") + feed)) << refused.log();
    }
}

// The project itself refuses it, before anything else is looked for.
TEST_F(ReleaseSignTest, TheProjectRefusesAFeedInstalledCopiesWouldRefuse) {
    const CommandRun refused = runCommand(QStringLiteral(LUMENO_CMAKE),
                                          {QStringLiteral("-S"), QStringLiteral(LUMENO_SOURCE_DIR), QStringLiteral("-B"),
                                           path(QStringLiteral("build")), QStringLiteral("-G"), QStringLiteral("Ninja"),
                                           QStringLiteral("-DLUMENO_UPDATE_FEED=http://updates.example.com/appcast.xml")});
    EXPECT_NE(refused.status, 0) << refused.log();
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("LUMENO_UPDATE_FEED=http://updates.example.com/appcast.xml"))) << refused.log();
}

// Installed, a release without the feed would never look for an update, one without the key never
// install one: neither is made.
TEST_F(ReleaseOfABuild, WithoutTheFeedOrTheKeyIsRefused) {
    const QString publicKey = keygen(QStringLiteral("keys"));
    const std::pair<QString, QString> builds[] = {
        {QString(), publicKey},
        {QStringLiteral("https://updates.example.com/appcast.xml"), QString()},
    };
    for (const auto& [feed, key] : builds) {
        const QString build = configure(feed, key);
        const CommandRun refused = release(build);
        EXPECT_NE(refused.status, 0) << refused.log();
        EXPECT_EQ(refused.output, QString()) << "no item";
        EXPECT_TRUE(refused.errors.contains(feed.isEmpty() ? QStringLiteral("-DLUMENO_UPDATE_FEED")
                                                           : QStringLiteral("-DLUMENO_UPDATE_PUBLIC_KEY")))
            << refused.log();
        EXPECT_FALSE(QFileInfo::exists(QDir(build).filePath(QStringLiteral("lumeno-2.3.0-linux-x86_64.tar.gz"))))
            << "nothing is built";
    }
}

} // namespace
} // namespace lumeno
