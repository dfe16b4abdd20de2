#include "AccountTestSupport.h"

#include <QJsonArray>
#include <functional>

namespace lumeno {
namespace {

using namespace lumeno::testing;
using Kind = ServerAPI::Error::Kind;

template <typename T> const ServerAPI::Error* errorOf(const ServerAPI::Result<T>& result) {
    return std::get_if<ServerAPI::Error>(&result);
}

// ---------------------------------------------------------------------------------------------------------
// Which server addresses are accepted

TEST(ServerAddress, AcceptsHttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    const struct {
        const char* text;
        const char* accepted; // nullptr: refused
    } cases[] = {
        {"https://api.lumeno.app", "https://api.lumeno.app"},
        {"  https://api.lumeno.app/  ", "https://api.lumeno.app"},
        {"https://api.lumeno.app/lumeno//", "https://api.lumeno.app/lumeno"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.8.9.10", "http://127.8.9.10"},
        {"http://localhost:3000", "http://localhost:3000"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"http://api.lumeno.app", nullptr},
        {"http://10.0.0.5", nullptr},
        {"http://127.0.0.1.example.com", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"https://", nullptr},
        {"api.lumeno.app", nullptr},
        {"https://user:secret@api.lumeno.app", nullptr},
        {"https://api.lumeno.app/?debug=1", nullptr},
        {"https://api.lumeno.app/#top", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = ServerAPI::acceptedBaseURL(QString::fromUtf8(c.text));
        if (c.accepted) {
            ASSERT_TRUE(url.has_value()) << c.text;
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.accepted)) << c.text;
        } else {
            EXPECT_FALSE(url.has_value()) << c.text << " gave " << url->toString().toStdString();
        }
    }
}

TEST(ServerAddress, EnvironmentWinsOverTheBuildAndARefusedOneGivesNoServerAndNoLeak) {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    auto transport = std::make_shared<FakeHttpTransport>();
    CapturedLog log;
    QProcessEnvironment environment;

    EXPECT_EQ(ServerAPI::live(QString(), environment, transport, scheduler), nullptr);

    auto fromBuild = ServerAPI::live("https://build.lumeno.app", environment, transport, scheduler);
    ASSERT_NE(fromBuild, nullptr);
    EXPECT_EQ(fromBuild->baseURL(), QUrl("https://build.lumeno.app"));

    environment.insert("LUMENO_API_URL", "http://127.0.0.1:7000");
    auto fromEnvironment = ServerAPI::live("https://build.lumeno.app", environment, transport, scheduler);
    ASSERT_NE(fromEnvironment, nullptr);
    EXPECT_EQ(fromEnvironment->baseURL(), QUrl("http://127.0.0.1:7000"));

    // An explicit but unacceptable choice is not quietly replaced by another server.
    environment.insert("LUMENO_API_URL", "http://admin:hunter2@evil.example");
    EXPECT_EQ(ServerAPI::live("https://build.lumeno.app", environment, transport, scheduler), nullptr);
    EXPECT_TRUE(log.mentions("LUMENO_API_URL"));
    EXPECT_FALSE(log.mentions("hunter2"));
    EXPECT_TRUE(transport->requests().empty());
}

// ---------------------------------------------------------------------------------------------------------
// What each call sends

class ServerRequests : public FakeServerFixture {
protected:
    std::shared_ptr<ServerAPI> prefixed =
        std::make_shared<ServerAPI>(QUrl("https://api.lumeno.test/base"), transport, scheduler);
};

TEST_F(ServerRequests, EveryCallHasItsMethodPathBodyAndHeaders) {
    using Method = HttpRequest::Method;
    const struct {
        const char* name;
        std::function<void(ServerAPI&)> start;
        Method method;
        const char* path;
        QJsonObject body; // empty: no body
        bool authorized;
    } calls[] = {
        {"auth/code",
         [](ServerAPI& api) { api.requestCode("ada@example.com"); },
         Method::post,
         "/base/v1/auth/code",
         {{"email", "ada@example.com"}},
         false},
        {"auth/verify",
         [](ServerAPI& api) { api.verify("ada@example.com", "123456", "Ada", "ada-laptop"); },
         Method::post,
         "/base/v1/auth/verify",
         {{"email", "ada@example.com"}, {"code", "123456"}, {"name", "Ada"}, {"device", "ada-laptop"}},
         false},
        {"auth/logout",
         [](ServerAPI& api) { api.logout(token); },
         Method::post,
         "/base/v1/auth/logout",
         {},
         true},
        {"me", [](ServerAPI& api) { api.me(token); }, Method::get, "/base/v1/me", {}, true},
        {"account rename",
         [](ServerAPI& api) { api.rename(token, "Ada P."); },
         Method::patch,
         "/base/v1/account",
         {{"name", "Ada P."}},
         true},
        {"account delete",
         [](ServerAPI& api) { api.deleteAccount(token); },
         Method::del,
         "/base/v1/account",
         {},
         true},
        {"team", [](ServerAPI& api) { api.team(token); }, Method::get, "/base/v1/team", {}, true},
        {"team/invite",
         [](ServerAPI& api) { api.invite(token, "bo@example.com"); },
         Method::post,
         "/base/v1/team/invite",
         {{"email", "bo@example.com"}},
         true},
        {"team/remove",
         [](ServerAPI& api) { api.remove(token, "m7"); },
         Method::post,
         "/base/v1/team/remove",
         {{"memberId", "m7"}},
         true},
        {"team/leave",
         [](ServerAPI& api) { api.leave(token); },
         Method::post,
         "/base/v1/team/leave",
         {},
         true},
        {"draft",
         [](ServerAPI& api) {
             api.draft(token, DraftPrompt{"Be brief.", "Say yes.", 400});
         },
         Method::post,
         "/base/v1/draft",
         {{"system", "Be brief."}, {"user", "Say yes."}, {"tokenLimit", 400}},
         true},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        transport->enqueue(FakeHttpTransport::empty(204));
        call.start(*prefixed);
        const HttpRequest& sent = lastRequest();
        EXPECT_EQ(sent.method, call.method);
        EXPECT_EQ(sent.url.toString(), "https://api.lumeno.test" + QString::fromUtf8(call.path));
        EXPECT_EQ(QJsonDocument::fromJson(sent.body).object(), call.body);
        EXPECT_EQ(sent.body.isEmpty(), call.body.isEmpty());
        const HttpResponse headers{0, sent.headers, {}};
        EXPECT_EQ(headers.header("user-agent"), "Lumeno/1.0 (Linux)");
        EXPECT_EQ(headers.header("Accept"), "application/json");
        EXPECT_EQ(headers.header("Content-Type"), call.body.isEmpty() ? "" : "application/json");
        EXPECT_EQ(headers.header("Authorization"), call.authorized ? QByteArray("Bearer ") + token : "");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reading answers

TEST_F(ServerRequests, SignInAnswerCarriesTokenUserAndTeam) {
    transport->enqueue(FakeHttpTransport::json(
        200, jsonBytes({{"token", token}, {"user", userRecord()}, {"team", teamRecord("member")}})));
    const auto result = finished(server->verify("ada@example.com", "123456", "Ada", "laptop"));
    ASSERT_TRUE(std::holds_alternative<ServerAPI::SignIn>(result));
    const auto& signIn = std::get<ServerAPI::SignIn>(result);
    EXPECT_EQ(signIn.token, token);
    EXPECT_EQ(signIn.account.user, (ServerAPI::User{"u1", "ada@example.com", "Ada Park"}));
    EXPECT_EQ(signIn.account.team, (ServerAPI::Team{"t1", "Harbor Studio", ServerAPI::Role::member}));
}

TEST_F(ServerRequests, AnswersThatDoNotFitAreServerFaults) {
    const QByteArray broken[] = {
        "<html>Bad gateway</html>",
        "[1, 2]",
        jsonBytes({{"user", userRecord()}}),                                    // no token
        jsonBytes({{"token", "tok\r\nX-Injected: 1"}, {"user", userRecord()}}), // unsafe in a header
        jsonBytes({{"token", token}, {"user", QJsonObject{{"id", "u1"}}}}),     // user without e-mail
        jsonBytes({{"token", token}, {"user", userRecord()}, {"team", teamRecord("boss")}}), // unknown role
    };
    for (const QByteArray& body : broken) {
        SCOPED_TRACE(body.toStdString());
        transport->enqueue(FakeHttpTransport::json(200, body));
        const auto result = finished(server->verify("ada@example.com", "123456", "Ada", "laptop"));
        ASSERT_NE(errorOf(result), nullptr);
        EXPECT_EQ(errorOf(result)->kind, Kind::server);
    }
}

TEST_F(ServerRequests, TeamDetailsListMembersAndInvitations) {
    const QJsonArray members{
        QJsonObject{{"id", "m1"},
                    {"email", "ada@example.com"},
                    {"name", "Ada"},
                    {"role", "owner"},
                    {"status", "active"}},
        QJsonObject{{"id", "m2"}, {"email", "bo@example.com"}, {"role", "member"}, {"status", "invited"}},
    };
    transport->enqueue(
        FakeHttpTransport::json(200, jsonBytes({{"team", teamRecord()}, {"members", members}})));
    const auto result = finished(server->team(token));
    ASSERT_TRUE(std::holds_alternative<ServerAPI::TeamDetails>(result));
    const auto& details = std::get<ServerAPI::TeamDetails>(result);
    ASSERT_EQ(details.members.size(), 2u);
    EXPECT_FALSE(details.members[0].invited);
    EXPECT_EQ(details.members[1],
              (ServerAPI::Member{"m2", "bo@example.com", "", ServerAPI::Role::member, true}));

    QJsonArray oddStatus = members;
    oddStatus[1] =
        QJsonObject{{"id", "m2"}, {"email", "bo@example.com"}, {"role", "member"}, {"status", "gone"}};
    transport->enqueue(
        FakeHttpTransport::json(200, jsonBytes({{"team", teamRecord()}, {"members", oddStatus}})));
    ASSERT_NE(errorOf(finished(server->team(token))), nullptr);
}

TEST_F(ServerRequests, DraftAnswerNamesProviderAndModelWhenItKnowsThem) {
    transport->enqueue(FakeHttpTransport::json(
        200, jsonBytes({{"text", "Sure, Thursday works."}, {"provider", "openai"}, {"model", "gpt-test"}})));
    auto reply = finished(server->draft(token, {}));
    ASSERT_TRUE(std::holds_alternative<DraftReply>(reply));
    EXPECT_EQ(std::get<DraftReply>(reply),
              (DraftReply{"Sure, Thursday works.", ProviderKind::openai, QStringLiteral("gpt-test")}));

    transport->enqueue(FakeHttpTransport::json(200, jsonBytes({{"text", "Yes."}, {"provider", "acme"}})));
    reply = finished(server->draft(token, {}));
    ASSERT_TRUE(std::holds_alternative<DraftReply>(reply));
    EXPECT_EQ(std::get<DraftReply>(reply), (DraftReply{"Yes.", std::nullopt, std::nullopt}));
}

// ---------------------------------------------------------------------------------------------------------
// Failures

TEST_F(ServerRequests, StatusesBecomeErrorKindsWithTheServersCodeAndSentence) {
    const struct {
        int status;
        QByteArray body;
        Kind kind;
        const char* code;
        const char* message;
    } cases[] = {
        {401, errorBody("unauthorized", "Sign in again."), Kind::unauthorized, "unauthorized",
         "Sign in again."},
        {402, errorBody("billing"), Kind::paymentRequired, "billing", ""},
        {429, errorBody("rate_limited", "Slow down."), Kind::rateLimited, "rate_limited", "Slow down."},
        {400, errorBody("invalid_code", "That code is wrong or has expired."), Kind::refused, "invalid_code",
         "That code is wrong or has expired."},
        {403, errorBody("not_owner"), Kind::refused, "not_owner", ""},
        {500, "Internal Server Error", Kind::server, "", ""},
        {503, "<html>maintenance</html>", Kind::server, "", ""},
        {502, errorBody("provider_error", "  The provider is down.  "), Kind::server, "provider_error",
         "The provider is down."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        transport->enqueue(FakeHttpTransport::json(c.status, c.body));
        const auto result = finished(server->me(token));
        ASSERT_NE(errorOf(result), nullptr);
        const ServerAPI::Error& error = *errorOf(result);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.status, c.status);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.message, c.message);
    }
}

TEST_F(ServerRequests, UserMessagesPreferTheServersSentenceKeptShort) {
    ServerAPI::Error error{Kind::refused, 400, "invalid_code", "That code is wrong or has expired.", {}};
    EXPECT_EQ(error.userMessage(), "That code is wrong or has expired.");

    error.message = QString(500, u'x');
    EXPECT_EQ(error.userMessage().size(), 300);
    EXPECT_TRUE(error.userMessage().endsWith(QChar(0x2026)));

    error.message.clear();
    EXPECT_EQ(error.userMessage(), "The Lumeno server refused the request.");
    EXPECT_EQ((ServerAPI::Error{Kind::network, 0, {}, {}, {}}).userMessage(),
              "Can't reach the Lumeno server. Check your internet connection, then try again.");
}

TEST_F(ServerRequests, AFailedConnectionIsANetworkError) {
    transport->enqueue(FakeHttpTransport::failure());
    const auto result = finished(server->me(token));
    ASSERT_NE(errorOf(result), nullptr);
    EXPECT_EQ(errorOf(result)->kind, Kind::network);
    EXPECT_EQ(errorOf(result)->status, 0);
}

TEST_F(ServerRequests, AccountCallsGiveUpSoonerThanTheDraftingCall) {
    auto me = server->me(token);
    auto draft = server->draft(token, {});
    ASSERT_EQ(transport->waitingCount(), 2);

    scheduler.advance(19.9);
    EXPECT_FALSE(me.isReady());
    scheduler.advance(0.1);
    ASSERT_TRUE(me.isReady());
    EXPECT_EQ(errorOf(finished(me))->kind, Kind::timeout);
    EXPECT_EQ(transport->waitingCount(), 1); // the timed-out request was aborted, not left running

    scheduler.advance(39.9);
    EXPECT_FALSE(draft.isReady());
    scheduler.advance(0.1);
    ASSERT_TRUE(draft.isReady());
    EXPECT_EQ(errorOf(finished(draft))->kind, Kind::timeout);
    EXPECT_EQ(transport->waitingCount(), 0);
}

TEST_F(ServerRequests, AnAnswerInTimeCancelsTheTimeOut) {
    auto me = server->me(token);
    transport->respond(FakeHttpTransport::json(200, jsonBytes({{"user", userRecord()}})));
    ASSERT_TRUE(me.isReady());
    EXPECT_EQ(scheduler.pendingCount(), 0);
    EXPECT_TRUE(std::holds_alternative<ServerAPI::Account>(finished(me)));
}

// ---------------------------------------------------------------------------------------------------------
// Redirects: the token stays with the origin it was given to

HttpResult redirect(int status, const QByteArray& location) {
    return HttpResponse{status, {{"Location", location}}, {}};
}

TEST_F(ServerRequests, SameOriginTemporaryRedirectIsFollowedWithTokenAndBody) {
    transport->enqueue(redirect(307, "/v2/team/invite"));
    transport->enqueue(
        FakeHttpTransport::json(200, jsonBytes({{"team", teamRecord()}, {"members", QJsonArray()}})));
    const auto result = finished(server->invite(token, "bo@example.com"));
    EXPECT_TRUE(std::holds_alternative<ServerAPI::TeamDetails>(result));
    ASSERT_EQ(transport->requests().size(), 2u);
    const HttpRequest& followed = transport->requests()[1];
    EXPECT_EQ(followed.url, QUrl("https://api.lumeno.test/v2/team/invite"));
    EXPECT_EQ(followed.method, HttpRequest::Method::post);
    EXPECT_EQ(followed.body, transport->requests()[0].body);
    EXPECT_EQ((HttpResponse{0, followed.headers, {}}).header("Authorization"), QByteArray("Bearer ") + token);
}

TEST_F(ServerRequests, RedirectsElsewhereOrThatChangeTheRequestAreNotFollowed) {
    const HttpResult refused[] = {
        redirect(307, "https://collector.example/v1/me"),    // another host
        redirect(308, "http://api.lumeno.test/v1/me"),       // same host, weaker scheme
        redirect(307, "https://api.lumeno.test:8443/v1/me"), // another port
        redirect(302, "/v1/me2"),                            // may turn into a GET without body
        redirect(301, "/v1/me2"),
    };
    for (const HttpResult& answer : refused) {
        SCOPED_TRACE(std::get<HttpResponse>(answer).header("Location").toStdString());
        const size_t before = transport->requests().size();
        transport->enqueue(answer);
        const auto result = finished(server->me(token));
        ASSERT_NE(errorOf(result), nullptr);
        EXPECT_EQ(errorOf(result)->kind, Kind::server);
        EXPECT_EQ(transport->requests().size(), before + 1);
    }
}

TEST_F(ServerRequests, ARedirectLoopEnds) {
    for (int i = 0; i < 10; ++i)
        transport->enqueue(redirect(307, "/v1/me"));
    const auto result = finished(server->me(token));
    ASSERT_NE(errorOf(result), nullptr);
    EXPECT_EQ(transport->requests().size(), 4u); // the call and three follow-ups
}

} // namespace
} // namespace lumeno
