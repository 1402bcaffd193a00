// Reading a resource script: comments, preprocessor lines and tokens.
#include "tools/rc/source.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace rc {
namespace {

namespace fs = std::filesystem;

// Counts files opened through #include below the main script. The main script is depth 0.
constexpr int kMaxIncludeDepth = 16;
// The largest value a number token may have. Bigger literals are refused instead of being cut down
// to 32 bits.
constexpr uint64_t kMaxNumber = 0xFFFFFFFFull;

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Replaces comments by spaces, keeping line breaks and quoted texts as they are.
std::string StripComments(const std::string& text, const std::string& file) {
    // Comments are blanked in place, not removed. Every line keeps its length and its line break,
    // so line numbers in later errors still match the file.
    std::string out = text;
    enum { Code, Quoted, LineComment, BlockComment } state = Code;
    int line = 1, blockStart = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        // At the last character, next is '\0', which matches no two-character opener or closer.
        char next = i + 1 < out.size() ? out[i + 1] : '\0';
        if (c == '\n')
            ++line;
        switch (state) {
        case Code:
            if (c == '"') {
                state = Quoted;
            } else if (c == '/' && next == '/') {
                state = LineComment;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                state = BlockComment;
                blockStart = line;
                out[i] = out[i + 1] = ' ';
                ++i;
            }
            break;
        case Quoted:
            // A backslash skips the character after it, so \" does not end the text. A line break
            // ends a quoted text regardless of any missing closing quote.
            if (c == '\\' && next != '\n' && next != '\0')
                ++i;
            else if (c == '"' || c == '\n')
                state = Code;
            break;
        case LineComment:
            if (c == '\n')
                state = Code;
            else
                out[i] = ' ';
            break;
        case BlockComment:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    if (state == BlockComment)
        throw ScriptError({file, blockStart}, "comment is not closed");
    return out;
}

// Appends the UTF-16 form of the UTF-8 sequence at text[i], advancing i.
void DecodeUtf8(const std::string& text, size_t& i, std::u16string& out, const Location& where) {
    // Positions past the end read as 0. That fails the continuation-byte test, so a sequence cut
    // short at the end of a line is refused.
    auto byte = [&](size_t k) { return k < text.size() ? (unsigned char)text[k] : 0u; };
    unsigned lead = byte(i);
    int extra;
    uint32_t code;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above are left out because they can only start overlong
    // or out-of-range sequences.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
    } else {
        throw ScriptError(where, "text is not valid UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            throw ScriptError(where, "text is not valid UTF-8");
        code = (code << 6) | (b & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // An overlong form is refused. For example, E0 80 80 decodes to 0, which is below 0x800 for
    // two extra bytes. Surrogates and values above U+10FFFF are refused too.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        throw ScriptError(where, "text is not valid UTF-8");
    // Code points above the BMP become a surrogate pair. For example, U+1F600 leaves 0xF600 after
    // the subtraction, which gives 0xD83D followed by 0xDE00.
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(char16_t(0xD800 + (code >> 10)));
        out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(char16_t(code));
    }
    i += extra + 1;
}

// Turns a script and the files it includes into one flat token list and one table of defined
// names. Include lines are expanded in place: the included text is lexed into the same list at the
// point of the #include.
class Reader {
  public:
    explicit Reader(const std::vector<fs::path>& includeDirs) : includeDirs_(includeDirs) {}

    Source Read(const fs::path& script) {
        std::string text;
        if (!Load(script, text))
            throw ScriptError({script.string(), 0}, "cannot read the script");
        return Read(text, script);
    }

    // The End token closes every token list, and both Parser::Peek and ReadExpression depend on
    // it. The token carries the script's name and the line number recorded last.
    Source Read(const std::string& text, const fs::path& script) {
        ReadText(text, script, 0);
        Token end;
        end.kind = Token::End;
        end.where = {script.string(), lastLine_};
        source_.tokens.push_back(end);
        return std::move(source_);
    }

  private:
    static bool Load(const fs::path& path, std::string& text) {
        std::error_code error;
        // Non-regular paths are refused before opening. This also lets Include move on to the next
        // candidate when a name matches a directory.
        if (!fs::is_regular_file(path, error))
            return false;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
        return !in.bad();
    }

    void ReadText(std::string text, const fs::path& path, int depth) {
        const std::string file = path.string();
        // A UTF-8 byte order mark is dropped from each file before comments are stripped, so it
        // never reaches the lexer.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        std::istringstream lines(StripComments(text, file));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            Location where{file, number};
            size_t first = 0;
            while (first < line.size() && IsSpace(line[first]))
                ++first;
            // A line is a directive when '#' is its first non-blank character. All other lines are
            // lexed in full.
            if (first < line.size() && line[first] == '#')
                Directive(line.substr(first + 1), where, path, depth);
            else
                Lex(line, 0, where, source_.tokens);
            // After an #include returns, the including file keeps counting. For the main script,
            // this ends as its own last line number.
            lastLine_ = number;
        }
    }

    void Directive(const std::string& line, const Location& where, const fs::path& path,
                   int depth) {
        size_t i = 0;
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && IsNameChar(line[i]))
            ++i;
        std::string name = line.substr(start, i - start);
        if (name == "include")
            Include(line.substr(i), where, path, depth);
        else if (name == "pragma")
            Pragma(line, i, where);
        else if (name == "define")
            Define(line, i, where);
        else
            throw ScriptError(where, "unsupported preprocessor line '#" + name + "'");
    }

    void Include(const std::string& rest, const Location& where, const fs::path& path, int depth) {
        size_t i = 0;
        while (i < rest.size() && IsSpace(rest[i]))
            ++i;
        char open = i < rest.size() ? rest[i] : '\0';
        char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
        size_t end = close ? rest.find(close, i + 1) : std::string::npos;
        if (end == std::string::npos)
            throw ScriptError(where, "#include needs a \"file\" or <file>");
        // Nothing but spaces may follow the closing quote or bracket.
        for (size_t k = end + 1; k < rest.size(); ++k)
            if (!IsSpace(rest[k]))
                throw ScriptError(where, "unexpected text after #include");
        std::string name = rest.substr(i + 1, end - i - 1);

        std::string lower;
        for (char c : name)
            lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        // These headers are not read from disk. Their names are supplied by StandardNames, and the
        // check ignores case, so "Windows.h" counts. Any name a script has already defined keeps
        // its value, because emplace leaves existing entries alone.
        if (lower == "windows.h" || lower == "winres.h" || lower == "winuser.h") {
            for (const auto& [standard, value] : StandardNames())
                source_.names.emplace(standard, value);
            return;
        }
        if (depth + 1 > kMaxIncludeDepth)
            throw ScriptError(where, "includes are nested too deeply");
        std::vector<fs::path> candidates;
        // The quoted form looks next to the including file first. Both forms then try each include
        // directory in the order given.
        if (open == '"')
            candidates.push_back(path.parent_path() / name);
        for (const auto& dir : includeDirs_)
            candidates.push_back(dir / name);
        std::string text;
        for (const auto& candidate : candidates) {
            if (Load(candidate, text)) {
                // The recursion appends to the same source_, so tokens and names from the included
                // file become part of the one result.
                ReadText(text, candidate, depth + 1);
                return;
            }
        }
        throw ScriptError(where, "cannot find include file '" + name + "'");
    }

    void Pragma(const std::string& line, size_t i, const Location& where) {
        std::vector<Token> tokens;
        Lex(line, i, where, tokens);
        bool shaped = tokens.size() == 4 && tokens[0].kind == Token::Name &&
                      tokens[0].text == "code_page" && tokens[1].text == "(" &&
                      tokens[2].kind == Token::Number && tokens[3].text == ")";
        if (!shaped)
            throw ScriptError(where, "unsupported #pragma");
        if (tokens[2].number != 65001)
            throw ScriptError(where, "code page " + std::to_string(tokens[2].number) +
                                         " is not supported: use 65001 (UTF-8)");
        // The flag is never reset, so it holds for all later lines and for every file included
        // after it.
        utf8_ = true;
    }

    void Define(const std::string& line, size_t i, const Location& where) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && IsNameChar(line[i]))
            ++i;
        std::string name = line.substr(start, i - start);
        if (name.empty() || !IsNameStart(name[0]))
            throw ScriptError(where, "#define needs a name");
        // A "(" directly after the name refuses the define. With a space in between, "#define X
        // (1)" is an ordinary value.
        if (i < line.size() && line[i] == '(')
            throw ScriptError(where, "macros with parameters are not supported");
        std::vector<Token> tokens;
        Lex(line, i, where, tokens);
        if (tokens.empty())
            throw ScriptError(where, "#define " + name + " has no value");
        Token end;
        end.kind = Token::End;
        end.where = where;
        tokens.push_back(end);
        size_t pos = 0;
        // The value is computed once, at the point of definition, so it may only use names defined
        // earlier. For example, "#define B (A|4)" needs A before it.
        int64_t value = ReadExpression(tokens, pos, source_.names);
        if (tokens[pos].kind != Token::End)
            throw ScriptError(where, "unexpected " + Describe(tokens[pos]) + " in #define");
        // Repeating a definition with the same value is accepted. Only a conflicting value is
        // refused.
        auto [found, added] = source_.names.emplace(name, value);
        if (!added && found->second != value)
            throw ScriptError(where, name + " is defined again with another value");
    }

    void Lex(const std::string& line, size_t i, const Location& where, std::vector<Token>& out) {
        while (i < line.size()) {
            char c = line[i];
            if (IsSpace(c)) {
                ++i;
                continue;
            }
            Token token;
            token.where = where;
            if (c >= '0' && c <= '9') {
                LexNumber(line, i, token);
            } else if (c == 'L' && i + 1 < line.size() && line[i + 1] == '"') {
                LexString(line, ++i, token);
            } else if (IsNameStart(c)) {
                size_t start = i;
                while (i < line.size() && IsNameChar(line[i]))
                    ++i;
                token.kind = Token::Name;
                token.text = line.substr(start, i - start);
            } else if (c == '"') {
                LexString(line, i, token);
            } else if (std::string(",|(){}-").find(c) != std::string::npos) {
                token.kind = Token::Punct;
                token.text = std::string(1, c);
                ++i;
            } else if ((unsigned char)c >= 0x80) {
                throw ScriptError(where, "unexpected non-ASCII character outside quotes");
            } else if ((unsigned char)c < 0x20 || c == 0x7F) {
                char code[8];
                snprintf(code, sizeof code, "0x%02X", unsigned((unsigned char)c));
                throw ScriptError(where, std::string("unexpected control character ") + code);
            } else {
                throw ScriptError(where, std::string("unexpected character '") + c + "'");
            }
            out.push_back(std::move(token));
        }
    }

    static void LexNumber(const std::string& line, size_t& i, Token& token) {
        token.kind = Token::Number;
        size_t start = i;
        uint64_t value = 0;
        bool hex =
            line[i] == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X');
        bool tooLarge = false;
        int digits = 0;
        if (hex) {
            // The tooLarge flag is sticky, so a literal that went past 32 bits stays refused even
            // after more digits.
            for (i += 2; i < line.size() && isxdigit((unsigned char)line[i]); ++i, ++digits) {
                char d = line[i];
                int v = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
                value = value * 16 + v;
                tooLarge |= value > kMaxNumber;
            }
        } else {
            for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
                value = value * 10 + (line[i] - '0');
                tooLarge |= value > kMaxNumber;
            }
            // Octal is refused so that a leading zero never changes a value. For example, 010 is
            // an error, while 0 on its own is accepted.
            if (digits > 1 && line[start] == '0')
                throw ScriptError(token.where, "octal numbers are not supported: " +
                                                   line.substr(start, i - start));
        }
        // Suffixes such as 10L or 0xFFu are accepted and ignored.
        while (i < line.size() &&
               (line[i] == 'L' || line[i] == 'l' || line[i] == 'U' || line[i] == 'u'))
            ++i;
        // A literal directly followed by a name character is refused. For example, "12ab" and a
        // bare "0x" both fail here.
        if (digits == 0 || (i < line.size() && IsNameChar(line[i])))
            throw ScriptError(token.where, "malformed number");
        if (tooLarge)
            throw ScriptError(token.where,
                              "number does not fit in 32 bits: " + line.substr(start, i - start));
        token.number = value;
    }

    void LexString(const std::string& line, size_t& i, Token& token) {
        token.kind = Token::String;
        ++i; // the opening quote
        for (;;) {
            if (i >= line.size())
                throw ScriptError(token.where, "quoted text is not closed on its line");
            unsigned char c = line[i];
            if (c == '"') {
                // A doubled quote inside quotes stands for one quote. For example, "a""b" gives
                // a"b.
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    token.wide.push_back(u'"');
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            if (c == '\\') {
                char e = i + 1 < line.size() ? line[i + 1] : '\0';
                // Only these five escapes are known. Each one maps to the character at the same
                // position in to.
                const std::string from = "\\\"ntr", to = "\\\"\n\t\r";
                size_t k = e ? from.find(e) : std::string::npos;
                if (k == std::string::npos)
                    throw ScriptError(token.where, "unsupported escape in quoted text");
                token.wide.push_back(char16_t(to[k]));
                i += 2;
                continue;
            }
            if (c == 0)
                throw ScriptError(token.where,
                                  "quoted text holds a NUL character, which ends a text in "
                                  "a resource");
            if (c < 0x80) {
                token.wide.push_back(char16_t(c));
                ++i;
                continue;
            }
            if (!utf8_)
                throw ScriptError(token.where,
                                  "non-ASCII text needs #pragma code_page(65001) before it");
            DecodeUtf8(line, i, token.wide, token.where);
            if (token.wide.back() == u'\uFFFF')
                throw ScriptError(token.where,
                                  "quoted text holds U+FFFF, which is not a character");
        }
    }

    const std::vector<fs::path>& includeDirs_;
    Source source_;
    bool utf8_ = false;
    int lastLine_ = 0;
};

} // namespace

// Renders a token for error messages. Numbers and names are quoted, while strings and the end of
// the script get a phrase.
std::string Describe(const Token& token) {
    std::string quoted = "'";
    switch (token.kind) {
    case Token::Number:
        quoted += std::to_string(token.number);
        break;
    case Token::Name:
    case Token::Punct:
        quoted += token.text;
        break;
    case Token::String:
        return "a quoted text";
    case Token::End:
        return "the end of the script";
    }
    quoted += "'";
    return quoted;
}

Source ReadSource(const fs::path& script, const std::vector<fs::path>& includeDirs) {
    return Reader(includeDirs).Read(script);
}

Source ReadSourceText(const std::string& text, const fs::path& script,
                      const std::vector<fs::path>& includeDirs) {
    return Reader(includeDirs).Read(text, script);
}

namespace {

// Deeper nesting than this in one expression is refused rather than followed down the
// stack: every "(" and every unary "-" is one level.
constexpr int kMaxExpressionDepth = 256;

int64_t Expression(const std::vector<Token>& tokens, size_t& pos,
                   const std::map<std::string, int64_t>& names, int depth);

// Reads one operand: a unary minus, a parenthesised expression, a number or a defined name. It
// advances pos past exactly what it used.
int64_t Primary(const std::vector<Token>& tokens, size_t& pos,
                const std::map<std::string, int64_t>& names, int depth) {
    const Token& token = tokens[pos];
    if (depth > kMaxExpressionDepth)
        throw ScriptError(token.where, "expression is nested too deeply (more than " +
                                           std::to_string(kMaxExpressionDepth) + " levels)");
    if (token.kind == Token::Punct && token.text == "-") {
        ++pos;
        // Each minus adds one level of depth, so a long run of minus signs hits the depth limit
        // instead of exhausting the stack.
        return -Primary(tokens, pos, names, depth + 1);
    }
    if (token.kind == Token::Punct && token.text == "(") {
        ++pos;
        int64_t value = Expression(tokens, pos, names, depth + 1);
        if (tokens[pos].kind != Token::Punct || tokens[pos].text != ")")
            throw ScriptError(tokens[pos].where, "expected ')', found " + Describe(tokens[pos]));
        ++pos;
        return value;
    }
    if (token.kind == Token::Number) {
        ++pos;
        return int64_t(token.number);
    }
    if (token.kind == Token::Name) {
        auto found = names.find(token.text);
        if (found == names.end())
            throw ScriptError(token.where, "unknown name '" + token.text + "'");
        ++pos;
        return found->second;
    }
    throw ScriptError(token.where, "expected a number, found " + Describe(token));
}

// The only binary operator is "|", and it is applied left to right. The depth is not raised
// between operands, so a long chain of "|" is read in a loop.
int64_t Expression(const std::vector<Token>& tokens, size_t& pos,
                   const std::map<std::string, int64_t>& names, int depth) {
    int64_t value = Primary(tokens, pos, names, depth);
    while (tokens[pos].kind == Token::Punct && tokens[pos].text == "|") {
        const Location where = tokens[pos].where;
        ++pos;
        int64_t right = Primary(tokens, pos, names, depth);
        // Each operand must fit in 32 bits, whether signed or unsigned. The result is always taken
        // as unsigned: for example, -1 | 2 gives 4294967295.
        for (int64_t operand : {value, right})
            if (operand < -int64_t(0x80000000) || operand > int64_t(kMaxNumber))
                throw ScriptError(where, "operand of '|' does not fit in 32 bits");
        value = int64_t(uint32_t(value) | uint32_t(right));
    }
    return value;
}

} // namespace

// Leaves pos at the first token that is not part of the expression. Callers check that token
// themselves, as Define does for the End token.
int64_t ReadExpression(const std::vector<Token>& tokens, size_t& pos,
                       const std::map<std::string, int64_t>& names) {
    return Expression(tokens, pos, names, 0);
}

} // namespace rc
