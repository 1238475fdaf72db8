// Key scripts: what a script types, and how a bad one is reported.
#include "hosts/headless/key_script.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

struct GoodCase {
  const char* script;
  std::vector<ScriptKey> keys;
};

TEST(KeyScript, GoodScripts) {
  const GoodCase cases[] = {
      {"", {}},
      {"aZ", {{{'a', 0x1E}}, {{'Z', 0x2C}}}},
      {" 1!", {{{' ', 0x39}}, {{'1', 0x02}}, {{'!', 0x02}}}},
      {"{Enter}{Esc}{Backspace}{Tab}", {{{13, 0x1C}}, {{27, 0x01}}, {{8, 0x0E}}, {{9, 0x0F}}}},
      {"{Up}{Down}{Left}{Right}", {{{0, 72}}, {{0, 80}}, {{0, 75}}, {{0, 77}}}},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {{{0, 71}}, {{0, 79}}, {{0, 73}}, {{0, 81}}, {{0, 82}}, {{0, 83}}}},
      {"{F1}{F10}{F11}{F12}", {{{0, 59}}, {{0, 68}}, {{0, 133}}, {{0, 134}}}},
      {"{CtrlBreak}", {{{0, 0}, true}}},
      {"{{}", {{{'{', 0x1A}}, {{'}', 0x1B}}}},
      {"a\nb\r\nc", {{{'a', 0x1E}}, {{'b', 0x30}}, {{'c', 0x2E}}}},  // line ends are not keys
      {"-=/.,", {{{'-', 0x0C}}, {{'=', 0x0D}}, {{'/', 0x35}}, {{'.', 0x34}}, {{',', 0x33}}}},
  };
  for (const GoodCase& c : cases) {
    KeyScriptError error;
    auto keys = ParseKeyScript(c.script, error);
    ASSERT_TRUE(keys.has_value()) << c.script << ": " << error.message;
    EXPECT_EQ(*keys, c.keys) << c.script;
  }
}

// The headless host's looks during output do nothing once the script is all taken; line ends
// after the last key are taken by the look that finds no key there.
TEST(KeyScript, AllTakenOnceNextFindsNothing) {
  KeyScriptError error;
  std::optional<KeyScript> script = KeyScript::Check("a{Esc}\r\n", error);
  ASSERT_TRUE(script.has_value()) << error.message;
  EXPECT_FALSE(script->is_all_taken());
  EXPECT_TRUE(script->Next().has_value());
  EXPECT_TRUE(script->Next().has_value());
  EXPECT_FALSE(script->is_all_taken());
  EXPECT_FALSE(script->Next().has_value());
  EXPECT_TRUE(script->is_all_taken());
  EXPECT_FALSE(script->Next().has_value());
  EXPECT_TRUE(script->is_all_taken());
}

struct BadCase {
  const char* script;
  int line, column;
  const char* says;
};

TEST(KeyScript, BadScriptsNameLineAndColumn) {
  const BadCase cases[] = {
      {"{Enterr}", 1, 1, "unknown key {Enterr}"},
      {"ab\ncd{F13}", 2, 3, "unknown key {F13}"},
      {"x{Enter", 1, 2, "unclosed"},
      {"{Enter\n}", 1, 1, "unclosed"},
      {"a\tb", 1, 2, "0x09"},
      {"{enter}", 1, 1, "unknown key {enter}"},
      {"ok\n\xC3\xA9", 2, 1, "0xC3"},
  };
  for (const BadCase& c : cases) {
    KeyScriptError error;
    EXPECT_FALSE(ParseKeyScript(c.script, error).has_value()) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_EQ(error.column, c.column) << c.script;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.script << ": " << error.message;
  }
}

}  // namespace
}  // namespace pc
