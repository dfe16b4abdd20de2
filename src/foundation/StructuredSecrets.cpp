#include "foundation/StructuredSecrets.h"

#include "foundation/SecretChecks.h"

namespace lumeno {

namespace {

// The whole block, armour lines included. A block whose end line is missing (a quote cut short) is
// redacted to the end of the text: what follows its start is key material.
SecretRule privateKeyBlock() {
    return SecretRule::fixed(
        "private key block",
        R"((?s)-----BEGIN (?:[A-Z0-9]+ )*PRIVATE KEY(?: BLOCK)?-----(?:.*?-----END (?:[A-Z0-9]+ )*PRIVATE KEY(?: BLOCK)?-----|.*))");
}

// Header, payload and signature in base64url; the header is JSON, so it always starts "eyJ". Encrypted
// tokens carry five parts.
SecretRule jsonWebToken() {
    return SecretRule::fixed(
        "JSON web token",
        R"((?<![A-Za-z0-9_-])eyJ[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]*(?:\.[A-Za-z0-9_-]+){0,2}(?![A-Za-z0-9_-]))");
}

// "Bearer <token>" (or "bearer token <token>") wherever it stands: headers, curl lines, pasted logs. The
// token needs a digit so that "the bearer of unquestionable..." stays prose; a trailing full stop is the
// sentence's.
SecretRule bearerToken() {
    return SecretRule::fixed(
        "bearer token",
        R"((?i)(?<![A-Za-z0-9])bearer(?:[ \t]+token)?[ \t]+((?=[A-Za-z0-9._~+/-]*[0-9])[A-Za-z0-9._~+/-]{15,}[A-Za-z0-9_~+/-]=*))");
}

// The credential of an Authorization header, whatever its scheme; "Authorization: pending" is prose.
SecretRule authorizationHeader() {
    return SecretRule::fixed(
        "authorization header",
        R"((?i)(?<![A-Za-z0-9-])(?:proxy-)?authorization["']?[ \t]*[:=][ \t]*["']?(?:(?:basic|bearer|token|digest|negotiate|apikey|key)[ \t]+)?(?!\[redacted\])([^\s"',;]*[^\s"',;.!?:)\]}]))",
        [](QStringView value) { return value.size() >= 8 && SecretChecks::looksGenerated(value); });
}

// scheme://user:password@host: the user name stays (it says which account), the password goes. A password
// may itself hold "@"; the last one before the host ends it. The search starts at "://", which is rare
// in prose, rather than at every word that could be a scheme.
SecretRule urlPassword() {
    return SecretRule::fixed("password in a URL",
                             R"((?<=[A-Za-z0-9])://[^\s:/?#@]*:([^\s/?#]+)@(?=[A-Za-z0-9\[]))");
}

// 13 to 19 digits starting with an issuer's digit (2 to 6), either in one run or in the groups cards are
// printed in (4-4-4-4, 4-4-4-4-3, 4-4-4-3, Amex 4-6-5, Diners 4-6-4), Luhn-checked. A number that is
// part of a longer sequence of digits or digit groups (an IBAN, a tracking number, a decimal) is left
// alone, and so is one after "+" (a phone number).
SecretRule paymentCard() {
    return SecretRule::fixed(
        "payment card number",
        R"((?<![A-Za-z0-9+.,/_-])(?<![0-9][ -])([2-6][0-9]{12,18}|[2-6][0-9]{3}([ -])[0-9]{4}\2[0-9]{4}\2[0-9]{3,4}(?:\2[0-9]{3})?|3[0-9]{3}([ -])[0-9]{6}\3[0-9]{4,5})(?![A-Za-z0-9_]|[ -][0-9]|[.,][0-9]))",
        [](QStringView number) { return SecretChecks::passesLuhn(number); });
}

} // namespace

std::vector<SecretRule> StructuredSecrets::rules() {
    return {privateKeyBlock(),     jsonWebToken(), bearerToken(),
            authorizationHeader(), urlPassword(),  paymentCard()};
}

} // namespace lumeno
