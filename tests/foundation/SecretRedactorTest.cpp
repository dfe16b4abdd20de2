#include "foundation/SecretRedactor.h"

#include <gtest/gtest.h>

namespace lumeno {
namespace {

struct Case {
    const char* input;
    const char* expected;
    int count = 1;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.input;
}

// Compared as UTF-8 so that a failure shows the text.
std::string utf8(const QString& text) {
    return text.toStdString();
}

class Redacts : public ::testing::TestWithParam<Case> {};

TEST_P(Redacts, ReplacesTheSecretAndKeepsTheRest) {
    const auto result = SecretRedactor::redact(QString::fromUtf8(GetParam().input));
    EXPECT_EQ(utf8(result.text), GetParam().expected);
    EXPECT_EQ(result.count, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    ProviderKeys, Redacts,
    ::testing::Values(
        Case{"my key is sk-proj-4fG7hJ2kL9mN3pQ8rS1tV6wX0yZ5aB7c, thanks", "my key is [redacted], thanks"},
        Case{"ANTHROPIC: sk-ant-api03-Xy7_Qm2kLp9Vn4Rt8Wz1Bc6Df3Gh5Jk0-AbCdEfGhIj", "ANTHROPIC: [redacted]"},
        Case{"id AKIAIOSFODNN7EXAMPLE in us-east-1", "id [redacted] in us-east-1"},
        Case{"temp creds ASIAY34FZKBOKMUTVV7A.", "temp creds [redacted]."},
        Case{"push with ghp_16C7e42F292c6912E7710c838347Ae178B4a please", "push with [redacted] please"},
        Case{"github_pat_11ABCDEFG0abcdefghijkl_mnopqrstuvwxyzABCDEFGHIJKLMNOP0123456789", "[redacted]"},
        Case{"glpat-Xc9vB2nM4kL7jH1gF5dS runner", "[redacted] runner"},
        Case{"bot token xoxb-2048-1234567890-AbCdEfGhIjKlMnOpQrStUvWx", "bot token [redacted]"},
        Case{"maps: AIzaSyD4x9Kq2mPz7Lw3Rt8Vb1Nc6Hj0Fg5Ds2E end", "maps: [redacted] end"},
        Case{"stripe sk_live_4eC39HqLyjWDarjtT1zdp7dc and pk_live_51HqLyjWDarjtT1zdp7dcAbc",
             "stripe [redacted] and [redacted]", 2},
        Case{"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", "[redacted]"},
        Case{"npm_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8", "[redacted]"},
        Case{"hf_AbCdEfGhIjKlMnOpQrStUvWxYz01234567", "[redacted]"},
        Case{"post to https://hooks.slack.com/services/T0123ABCD/B0456EFGH/abcdEFGHijklMNOPqrstUVWX now",
             "post to https://hooks.slack.com/services/[redacted] now"},
        Case{"bot 123456789:AAHdqTcvCH1vGWJxfSeofSAs0K5PALDsaw0 running", "bot [redacted] running"}));

INSTANTIATE_TEST_SUITE_P(
    StructuredSecrets, Redacts,
    ::testing::Values(
        Case{"curl -H \"Authorization: Bearer abc123def456ghi789jkl\" https://api.example.com",
             "curl -H \"Authorization: Bearer [redacted]\" https://api.example.com"},
        Case{"use bearer 9f8e7d6c5b4a3f2e1d0c. Then retry.", "use bearer [redacted]. Then retry."},
        Case{"The bearer token 7d9f2a1b3c4e5f6a7b8c9d0e1f2a3b4c was rotated",
             "The bearer token [redacted] was rotated"},
        Case{"Authorization: Basic dXNlcjpwYXNzd29yZA==", "Authorization: Basic [redacted]"},
        Case{"session eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0."
             "dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U expired",
             "session [redacted] expired"},
        Case{"db at postgres://admin:s3cr%40t@db.internal:5432/app",
             "db at postgres://admin:[redacted]@db.internal:5432/app"},
        Case{"https://bob:p@ss:w0rd@example.com/login", "https://bob:[redacted]@example.com/login"},
        Case{"Card 4111 1111 1111 1111 exp 04/27", "Card [redacted] exp 04/27"},
        Case{"card: 5555-5555-5555-4444.", "card: [redacted]."},
        Case{"number 4111111111111111", "number [redacted]"},
        Case{"amex 3782 822463 10005", "amex [redacted]"},
        Case{"discover 6011 1111 1111 1117 thanks", "discover [redacted] thanks"}));

INSTANTIATE_TEST_SUITE_P(
    LabelledSecrets, Redacts,
    ::testing::Values(
        Case{"Username: bob\nPassword: hunter2.\nSee you", "Username: bob\nPassword: [redacted].\nSee you"},
        Case{"Password = Tr0ub4dor&3", "Password = [redacted]"}, Case{"pwd:letmein99", "pwd:[redacted]"},
        Case{"Server=db1;Password=p;ss,w0rd;User Id=bob", "Server=db1;Password=[redacted];User Id=bob"},
        Case{"my password is hunter2, don't tell", "my password is [redacted], don't tell"},
        Case{"The password for the office wifi is Sunflower#88!",
             "The password for the office wifi is [redacted]!"},
        Case{"the password is now 'blue horse'", "the password is now '[redacted]'"},
        Case{"{\"password\": \"correct horse battery staple\", \"user\": \"bob\"}",
             "{\"password\": \"[redacted]\", \"user\": \"bob\"}"},
        Case{"export DB_PASSWORD=s3cr3t", "export DB_PASSWORD=[redacted]"},
        Case{"mysql --user=root --password=s3cr3t db", "mysql --user=root --password=[redacted] db"},
        Case{"User: bob, Pass: hunter2", "User: bob, Pass: [redacted]"},
        Case{"密码：abc123456", "密码：[redacted]"}, Case{"x-api-key: 7f3a9c2e", "x-api-key: [redacted]"},
        Case{"aws_secret_access_key = wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY",
             "aws_secret_access_key = [redacted]"},
        Case{"GET /v1/items?access_token=abc123XYZ&limit=10",
             "GET /v1/items?access_token=[redacted]&limit=10"},
        Case{"client_secret: \"GOCSPX-1a2B3c4D5e6F7g8H9i0JkLmNoPq\"", "client_secret: \"[redacted]\""},
        Case{"Das Passwort: Sommer2026", "Das Passwort: [redacted]"},
        Case{"contraseña: gato123", "contraseña: [redacted]"},
        Case{"The PIN is 1234.", "The PIN is [redacted]."},
        Case{"door passcode 882211", "door passcode [redacted]"},
        Case{"Your verification code is 482 913", "Your verification code is [redacted]"},
        Case{"your code is 551903", "your code is [redacted]"}, Case{"CVV: 123", "CVV: [redacted]"},
        Case{"G-482913 is your Google verification code.", "G-[redacted] is your Google verification code."},
        Case{"API key: sk-proj-4fG7hJ2kL9mN3pQ8rS1tV6wX0yZ5aB7c", "API key: [redacted]"}));

// Ordinary text a reply is drafted from must come back exactly as it was.
class LeavesAlone : public ::testing::TestWithParam<const char*> {};

TEST_P(LeavesAlone, TextWithoutSecrets) {
    const QString text = QString::fromUtf8(GetParam());
    const auto result = SecretRedactor::redact(text);
    EXPECT_EQ(utf8(result.text), utf8(text));
    EXPECT_EQ(result.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    OrdinaryText, LeavesAlone,
    ::testing::Values(
        "",
        "Hi Anna, thanks for the quick reply! Could we move Thursday's call to 3 pm? I'll bring the draft "
        "contract and the revised budget. Best, Tom",
        "Meeting on 2026-03-02 at 14:30, or 03/02/2026 at 2:30 PM, or 2 March 2026.",
        "Call me at +1 415 555 0100, (415) 555-0100, 0049 30 1234567 or +44 20 7946 0958.",
        "Order #123-4567890 and Amazon order 112-1234567-1234567 shipped.",
        "Tracking: 1Z999AA10123456784, USPS 9400 1000 0000 0000 0000 00, FedEx 7489 1234 5678.",
        "Please pay to IBAN DE89 3704 0044 0532 0130 00 or GB29 NWBK 6016 1331 9268 19, "
        "FR76 3000 6000 0112 3456 7890 189, or DE89370400440532013000.",
        "The invite id is 550e8400-e29b-41d4-a716-446655440000 and the commit "
        "3f786850e387550fdab836ed7e6dc881de23001b.",
        "Upgraded to v2.14.3 (Qt 6.4.2, build 20260302.1); the timestamp was 1709251200000.",
        "Donaudampfschifffahrtsgesellschaftskapitän and antidisestablishmentarianism are long words.",
        "Our task-management-dashboard-release-2024 is live; pi is 3.14159265358979323846.",
        "4111 1111 1111 1112 fails the check, so it is not a card.",
        "I forgot my password again. The password is wrong. Your password is too short!",
        "Password reset: see the link below. The secret is out. Tokens of appreciation: 12.",
        "PIN: buy milk before the meeting. Pin 3 to the board.",
        "I'll pass: the meeting is too early. Pass the salt: thanks.",
        "xoxp-not-a-token, sk-this-is-just-a-hyphenated-phrase and AKIA alone.",
        "Send it to zip code 10001, area code 415; error code 1234 means retry.",
        "Authorization: pending. He is the bearer of unquestionably good news.",
        "Reach me at bob@example.com or https://bob@example.com/profile and mailto:bob@example.com.",
        "Password: [redacted] and token=[redacted], PIN: ****, password: ********.",
        "GET /v1/items?access_token=[redacted]&x=1 and pwd=[redacted];user=bob, secret=[redacted]]"));

// Spans that several rules find are replaced once, with no piece of the secret left between them.
TEST(SecretRedactor, CountsEachSecretOnceAndEverySecret) {
    const auto result = SecretRedactor::redact(QStringLiteral(
        "token: ghp_16C7e42F292c6912E7710c838347Ae178B4a\n"
        "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJib2IifQ.c2lnbmF0dXJlLXNpZ25hdHVyZQ\n"
        "card 4111 1111 1111 1111, PIN 4321"));
    EXPECT_EQ(utf8(result.text), "token: [redacted]\nAuthorization: Bearer [redacted]\n"
                                 "card [redacted], PIN [redacted]");
    EXPECT_EQ(result.count, 4);
}

TEST(SecretRedactor, RemovesWholePrivateKeyBlocks) {
    const QString block =
        QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\n"
                       "b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtzc2gtZW\n"
                       "QyNTUxOQAAACDd0P9nFqVAvYH3s9Wz4cMxQ5fFq8uKlkHZ3D1Z9tV0TwAAAJg=\n"
                       "-----END OPENSSH PRIVATE KEY-----");
    auto result =
        SecretRedactor::redact(QStringLiteral("Here it is:\n") + block + QStringLiteral("\nKeep it safe."));
    EXPECT_EQ(utf8(result.text), "Here it is:\n[redacted]\nKeep it safe.");
    EXPECT_EQ(result.count, 1);

    result = SecretRedactor::redact(QStringLiteral("-----BEGIN PGP PRIVATE KEY BLOCK-----\nlQOYBF...\n"
                                                   "-----END PGP PRIVATE KEY BLOCK-----"));
    EXPECT_EQ(utf8(result.text), "[redacted]");

    // A quote cut short before the end line: everything after the start is key material.
    result = SecretRedactor::redact(
        QStringLiteral("> -----BEGIN RSA PRIVATE KEY-----\n> MIIEpAIBAAKCAQEA7\n> ..."));
    EXPECT_EQ(utf8(result.text), "> [redacted]");

    // A public key or certificate is not a secret.
    const QString certificate =
        QStringLiteral("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----");
    EXPECT_EQ(utf8(SecretRedactor::redact(certificate).text), utf8(certificate));
}

TEST(SecretRedactor, KeepsSurroundingTextIntactAroundNonAsciiCharacters) {
    const auto result = SecretRedactor::redact(
        QStringLiteral("👨‍👩‍👧 Zoë’s password: hunter2 🇩🇪 and the PIN is 0000 ✓"));
    EXPECT_EQ(utf8(result.text),
              "👨‍👩‍👧 Zoë’s password: [redacted] 🇩🇪 and the PIN is [redacted] ✓");
    EXPECT_EQ(result.count, 2);
}

TEST(SecretRedactor, RedactingTwiceChangesNothingMore) {
    for (const char* input :
         {"password: hunter2 and PIN 1234", "{\"api_key\": \"abc123\"}", "https://bob:pw@example.com",
          "Card 4111 1111 1111 1111", "Authorization: Bearer abc123def456ghi789jkl",
          "the password is 'blue horse'", "token=abc123&x=1", "Password = Tr0ub4dor&3",
          "GET /?access_token=abc123XYZ&limit=10;", "secret=s3cr3t] more", "Pwd:=Q",
          "Authorization=Pwd=Q", "token://:<@1", "u://token=/&b=:p@k", "p://token=@\":p@o"}) {
        const auto once = SecretRedactor::redact(QString::fromUtf8(input));
        ASSERT_GT(once.count, 0) << input;
        const auto twice = SecretRedactor::redact(once.text);
        EXPECT_EQ(utf8(twice.text), utf8(once.text));
        EXPECT_EQ(twice.count, 0) << input;
    }
}

TEST(SecretRedactor, AMarkerAlreadyInTheTextShieldsNothingBesideIt) {
    const auto result = SecretRedactor::redact(QStringLiteral("[redacted]4111111111111111[redacted]"));
    EXPECT_EQ(utf8(result.text), "[redacted][redacted][redacted]");
    EXPECT_EQ(result.count, 1);
}

TEST(SecretRedactor, SearchesAgainUntilNothingMoreIsFoundAndWithholdsATextThatKeepsShowingMore) {
    // Each replacement makes the next letter read as a secret.
    const std::vector<SecretRule> rules{SecretRule::fixed("letter after a marker", R"((?:^|(?<=\]))[a-z])")};
    static_assert(SecretRedactor::maxRounds == 4);
    const auto settled = SecretRedactor::redact(QStringLiteral("abc"), rules);
    EXPECT_EQ(utf8(settled.text), "[redacted][redacted][redacted]");
    EXPECT_EQ(settled.count, 3);
    const auto endless = SecretRedactor::redact(QStringLiteral("abcd"), rules);
    EXPECT_EQ(utf8(endless.text), "[redacted]");
    EXPECT_EQ(endless.count, 1);
}

// Inputs that once took seconds: each character is looked at a bounded number of times, so these finish
// within the search budget and are redacted as any shorter text would be.
TEST(SecretRedactor, LongRunsAfterALabelAreRedactedWhole) {
    const auto colons = SecretRedactor::redact(QStringLiteral("pwd:") + QString(24'000, u':') + "letmein99");
    EXPECT_EQ(utf8(colons.text), "pwd:[redacted]");
    EXPECT_EQ(colons.count, 1);

    const QString screen = QStringLiteral("Re: access\npassword=") + QString(12'000, u'!') + "\nThanks, Anna";
    const auto punctuation = SecretRedactor::redact(screen);
    EXPECT_EQ(utf8(punctuation.text), "Re: access\npassword=[redacted]" + std::string(11'999, '!') + "\nThanks, Anna");

    const QString separators = QStringLiteral("token=a") + QStringLiteral("&b").repeated(10'000) + " end";
    EXPECT_EQ(utf8(SecretRedactor::redact(separators).text), "token=[redacted] end");
}

// A rule whose search runs out of time cannot vouch for the text, so none of it goes out.
TEST(SecretRedactor, ATextThatCannotBeCheckedInTimeIsWithheld) {
    const std::vector<SecretRule> runaway{SecretRule::fixed("runaway", "(a+)+$")};
    const QString text = QString(40, u'a') + "b";
    EXPECT_EQ(runaway.front().find(text), std::nullopt);
    const auto result = SecretRedactor::redact(text, runaway);
    EXPECT_EQ(utf8(result.text), "[redacted]");
    EXPECT_EQ(result.count, 1);

    const auto checked = SecretRedactor::redact(QStringLiteral("aaab"), runaway);
    EXPECT_EQ(utf8(checked.text), "aaab");
    EXPECT_EQ(checked.count, 0);
}

} // namespace
} // namespace lumeno
