#include <gtest/gtest.h>

#include <string>

#include "engine/platform/LogEscape.h"

using engine::EscapeForLog;
using engine::QuoteForLog;
using engine::UrlForLog;

TEST(LogEscape, WritesWhatCouldForgeALineOrDriveATerminalAsEscapes) {
    struct Case {
        const char* what;
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain text", "Level 03 is ready", "Level 03 is ready"},
        {"line breaks", "a\nerror: forged\r", "a\\nerror: forged\\r"},
        {"terminal escape", "\x1b[2Jgone", "\\x1b[2Jgone"},
        {"other controls", std::string("nul\0bel\a del\x7f", 13), "nul\\x00bel\\x07 del\\x7f"},
        {"quote and backslash", "say \"hi\" \\", "say \\\"hi\\\" \\\\"},
        {"ordinary UTF-8 stays", "Grüße, 東京", "Grüße, 東京"},
        {"bytes that are not UTF-8", "\xff\xc3(\xe2\x82", "\\xff\\xc3(\\xe2\\x82"},
        {"overlong encoding", "\xc0\xaf", "\\xc0\\xaf"},
        {"C1 control", "\xc2\x9b" "31m", "\\u{9b}31m"},
        {"direction override", "abc\xe2\x80\xae" "fed", "abc\\u{202e}fed"},
        {"line separator", "one\xe2\x80\xa8two", "one\\u{2028}two"},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeForLog(c.text), c.escaped) << c.what;
    EXPECT_EQ(QuoteForLog("a\"b"), "\"a\\\"b\"");
}

TEST(LogEscape, CutsToTheBoundAtACharacterBoundary) {
    EXPECT_EQ(EscapeForLog("abcdef", 6), "abcdef");
    EXPECT_EQ(EscapeForLog("abcdefg", 6), "abcdef...");
    // An escape or a multi-byte character is never split.
    EXPECT_EQ(EscapeForLog("abcde\n", 6), "abcde...");
    EXPECT_EQ(EscapeForLog("abcdeé", 6), "abcde...");
    EXPECT_EQ(EscapeForLog(std::string(100000, '\n')).size(), engine::kLogOutsideTextBytes + 3);
}

TEST(LogEscape, AUrlShowsOnlyItsSchemeAndHost) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://example.com/path?q=1#f", "https://example.com"},
        {"HTTP://ann:hunter2@Example.com:8080/x", "http://Example.com"},
        {"https://user@host.example?token=abc", "https://host.example"},
        {"https://a@b@c.example/", "https://c.example"},
        {"https://[::1]:443/admin", "https://[::1]"},
        {"javascript:alert(document.cookie)", "javascript:"},
        {"mailto:ann@example.com", "mailto:"},
        {"no scheme at all", "(no scheme)"},
        {"https://evil.example\n/forged", "https://evil.example\\n"},
        {"https://ho\x1bst/", "https://ho\\x1bst"},
        {"", "(no scheme)"},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlForLog(c.url), c.shown) << c.url;
}
