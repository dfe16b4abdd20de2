#include "SampleProse.h"
#include "foundation/SecretRedactor.h"

#include <benchmark/benchmark.h>

namespace lumeno {
namespace {

constexpr int textUnits = 100 * 1024;

// Repeats `paragraph` to at least `units` UTF-16 units.
QString repeated(const QString& paragraph, int units = textUnits) {
    QString text;
    text.reserve(units + paragraph.size());
    while (text.size() < units)
        text += paragraph;
    return text;
}

// A conversation as the context packer hands it over: mostly prose, with a few secrets in it.
QString mixedConversation() {
    const QString secrets = QString::fromUtf8(
        "Re: access for the new laptop\nHi Tom, the wifi password is Sunflower#88 and the door PIN is 4821. "
        "Server: postgres://admin:s3cret@db.internal:5432/app, API key "
        "sk-proj-4fG7hJ2kL9mN3pQ8rS1tV6wX0yZ5aB7c. "
        "Card 4111 1111 1111 1111 for the booking. Order #123-4567890, call +1 415 555 0100 on "
        "2026-03-02.\n");
    QString text = sampleProse(textUnits / 2);
    text += repeated(secrets, textUnits / 2);
    return text;
}

void setThroughput(benchmark::State& state, const QString& text) {
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * int64_t(sizeof(QChar)));
}

void run(benchmark::State& state, const QString& text) {
    int count = 0;
    for (auto _ : state) {
        const auto result = SecretRedactor::redact(text);
        count = result.count;
        benchmark::DoNotOptimize(result);
    }
    state.counters["redactions"] = count;
    setThroughput(state, text);
}

void BM_RedactMixedConversation(benchmark::State& state) {
    run(state, mixedConversation());
}
BENCHMARK(BM_RedactMixedConversation)->Unit(benchmark::kMillisecond);

// The common case: nothing to find, the text comes back as it was.
void BM_RedactProseWithoutSecrets(benchmark::State& state) {
    run(state, sampleProse(textUnits));
}
BENCHMARK(BM_RedactProseWithoutSecrets)->Unit(benchmark::kMillisecond);

// Inputs that make careless patterns backtrack: one 100 KB token, digit groups without end, labels in a
// row and a private key block that never ends.
void BM_RedactOneLongToken(benchmark::State& state) {
    run(state, repeated(QStringLiteral("aB3_x-9Q")));
}
BENCHMARK(BM_RedactOneLongToken)->Unit(benchmark::kMillisecond);

void BM_RedactEndlessDigitGroups(benchmark::State& state) {
    run(state, repeated(QStringLiteral("4111 ")));
}
BENCHMARK(BM_RedactEndlessDigitGroups)->Unit(benchmark::kMillisecond);

void BM_RedactLabelsInARow(benchmark::State& state) {
    run(state, repeated(QStringLiteral("password for the token is the secret api_key of ")));
}
BENCHMARK(BM_RedactLabelsInARow)->Unit(benchmark::kMillisecond);

void BM_RedactUnterminatedKeyBlock(benchmark::State& state) {
    run(state, QStringLiteral("-----BEGIN PRIVATE KEY-----\n") +
                   repeated(QStringLiteral("MIIEvQIBADANBgkqhkiG9w0B\n")));
}
BENCHMARK(BM_RedactUnterminatedKeyBlock)->Unit(benchmark::kMillisecond);

// Long runs right after a label, growing: the time should grow in step with the text (the fitted
// complexity is printed as BigO).
void BM_RedactRunAfterALabel(benchmark::State& state) {
    const QString text = QStringLiteral("pwd:") + QString(int(state.range(0)), u':') + QStringLiteral("letmein99");
    for (auto _ : state)
        benchmark::DoNotOptimize(SecretRedactor::redact(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RedactRunAfterALabel)->RangeMultiplier(2)->Range(3'000, 48'000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumeno

BENCHMARK_MAIN();
