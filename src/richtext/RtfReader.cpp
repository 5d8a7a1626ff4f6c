// Reads an RTF document into a QTextDocument: text runs with their character and paragraph attributes.
#include "richtext/RtfReader.h"
#include "richtext/RtfCodePages.h"
#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QStringList>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Twip values from the RTF are divided by this to give the document's paragraph lengths; for
// example \li720 becomes 720 / 15 = 48 units.
constexpr double kTwipsPerUnit = RtfLimits::kTwipsPerDocumentUnit;

// Where the text of the current group goes. It is kept per group, so a group set to Skip drops
// everything up to its closing brace, and the enclosing group's destination returns when it is
// popped.
enum class Dest : quint8 { Text, FontTable, ColorTable, Skip };

// What a control word does once it is looked up. Several words share one kind: par, page, sect and
// column all end a paragraph.
enum class Kw : quint8 {
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, FontTbl, ColorTbl, SkipDest, F, FCharset, Cpg, Red, Green, Blue,
    Fs, B, I, Ul, UlNone, Strike, Plain, Cf, Highlight, Pard, Par, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Uc, U,
    Bin, Char, Cell, Row, Trowd, Noted,
};

struct KwEntry {
    Kw kw;
    char16_t ch = 0;        // the character of Kw::Char
    // Flags from this field are OR'd into the result whenever the word is read outside a skipped
    // group, even when the word itself does nothing.
    unsigned unmodelled = 0; // TRtfUnmodelled: what the word brings that the document does not keep
};

using KwTable = std::unordered_map<std::string_view, KwEntry>;

// Built once, on the first call. The keys are views of string literals, so they stay valid for the
// program's life, and lookups use views into the RTF bytes without copying them.
const KwTable& Keywords()
{
    static const KwTable table = [] {
        KwTable t{
            {"ansi", {Kw::Ansi}}, {"mac", {Kw::Mac}}, {"pc", {Kw::Pc}}, {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCpg}}, {"deff", {Kw::Deff}}, {"fonttbl", {Kw::FontTbl}},
            {"colortbl", {Kw::ColorTbl}}, {"f", {Kw::F}}, {"fcharset", {Kw::FCharset}}, {"cpg", {Kw::Cpg}},
            {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}}, {"fs", {Kw::Fs}}, {"b", {Kw::B}},
            {"i", {Kw::I}}, {"ulnone", {Kw::UlNone}}, {"strike", {Kw::Strike}}, {"plain", {Kw::Plain}},
            {"cf", {Kw::Cf}}, {"highlight", {Kw::Highlight}}, {"chcbpat", {Kw::Highlight}}, {"pard", {Kw::Pard}},
            {"par", {Kw::Par}}, {"page", {Kw::Par}}, {"sect", {Kw::Par}}, {"column", {Kw::Par}},
            {"ql", {Kw::Ql}}, {"qc", {Kw::Qc}}, {"qr", {Kw::Qr}}, {"qj", {Kw::Qj}}, {"li", {Kw::Li}},
            {"lin", {Kw::Li}}, {"ri", {Kw::Ri}}, {"rin", {Kw::Ri}}, {"fi", {Kw::Fi}}, {"sb", {Kw::Sb}},
            {"sa", {Kw::Sa}}, {"uc", {Kw::Uc}}, {"u", {Kw::U}}, {"bin", {Kw::Bin}},
            {"cell", {Kw::Cell, 0, rtfTables}}, {"nestcell", {Kw::Cell, 0, rtfTables}},
            {"row", {Kw::Row, 0, rtfTables}}, {"nestrow", {Kw::Row, 0, rtfTables}},
            {"trowd", {Kw::Trowd, 0, rtfTables}},
            {"tab", {Kw::Char, u'\t'}}, {"line", {Kw::Char, 0x2028}}, {"emdash", {Kw::Char, 0x2014}},
            {"endash", {Kw::Char, 0x2013}}, {"emspace", {Kw::Char, 0x2003}}, {"enspace", {Kw::Char, 0x2002}},
            {"qmspace", {Kw::Char, 0x2005}}, {"bullet", {Kw::Char, 0x2022}}, {"lquote", {Kw::Char, 0x2018}},
            {"rquote", {Kw::Char, 0x2019}}, {"ldblquote", {Kw::Char, 0x201C}},
            {"rdblquote", {Kw::Char, 0x201D}}, {"zwj", {Kw::Char, 0x200D}}, {"zwnj", {Kw::Char, 0x200C}},
        };
        // Every underline style collapses to a single plain underline.
        for (const char* ul : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                               "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                               "ulwave"})
            t.emplace(ul, KwEntry{Kw::Ul});
        // Words whose effect the document does not keep; reading them only notes that they were there.
        const std::pair<const char*, unsigned> passedOver[] = {
            {"sl", rtfLineSpacing}, {"slmult", rtfLineSpacing}, {"super", rtfRaisedText},
            {"sub", rtfRaisedText}, {"up", rtfRaisedText}, {"dn", rtfRaisedText}, {"tx", rtfTabStops},
            {"tb", rtfTabStops}, {"tqr", rtfTabStops}, {"tqc", rtfTabStops}, {"tqdec", rtfTabStops},
            {"field", rtfHyperlinks}};
        // Kw::Noted matches no case in TextWord, so these words only set their flag in the result.
        for (const auto& [word, flag] : passedOver)
            t.emplace(word, KwEntry{Kw::Noted, 0, flag});
        // Destinations whose content is not part of the text.
        for (const char* dest : {"stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf",
                                 "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "fldinst",
                                 "object", "objdata", "shppict", "nonshppict", "shp", "shpinst", "revtbl",
                                 "filetbl", "listtable", "listoverridetable", "rsidtbl", "xmlnstbl", "template",
                                 "docvar", "pgdsctbl", "themedata", "colorschememapping", "datastore",
                                 "latentstyles", "generator", "userprops", "private", "bkmkstart", "bkmkend",
                                 "pn", "txe", "xe", "tc", "atnid", "atnauthor", "comment", "buptim", "creatim",
                                 "revtim", "printim", "title", "subject", "author", "operator", "keywords",
                                 "doccomm", "company", "fontemb", "fontfile", "falt", "panose", "nonesttables"})
            t.emplace(dest, KwEntry{Kw::SkipDest});
        // This has to come after the destination loop: emplace never replaces a key, and
        // operator[] on a missing key would create an entry of kind Kw::Ansi.
        for (const char* dest : {"pict", "object", "shppict", "shp"})
            t[dest].unmodelled = rtfPictures;
        // The field instruction is skipped but flagged. fldrslt is not in the table, so a result
        // group without \* stays a text destination and the field's visible result is read as
        // text.
        t["fldinst"].unmodelled = rtfHyperlinks;
        return t;
    }();
    return table;
}

// A run is the longest stretch of text with equal CharProps, so every field here takes part in the
// comparison. halfPoints 24 is 12 points, which matches the default font set in ReadRtf.
struct CharProps {
    int font = -1;   // font number; -1 = the document's default font
    int halfPoints = 24;
    int color = 0;
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const CharProps&) const = default;
};

// Lengths are in twips as read; ApplyBlockFormat converts them when a paragraph ends.
struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0;
    int ri = 0;
    int fi = 0;
    int sb = 0;
    int sa = 0;
};

struct Group {
    CharProps chr;
    ParaProps para;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct FontEntry {
    QString name;
    // nullopt means the entry takes the document's code page, read from m_codePage when the code
    // page is looked up, not when the font is defined.
    std::optional<int> codePage;
};

// Reads the bytes once, left to right, keeping a stack of groups. Text collects as undecoded bytes
// (m_bytes) and decoded characters (m_run) until the character properties change or a paragraph
// ends. Only then is it inserted at m_cursor.
class Reader {
public:
    Reader(const QByteArray& rtf, QTextDocument& document, const TRtfReadOptions& options)
        : m_data(rtf.constData()), m_size(rtf.size()), m_options(options), m_cursor(&document)
    {
        // A zero or negative option means the hard limit, and a larger option is lowered to it.
        // For example maxParagraphs 500 stays 500, while 200000 becomes 100000.
        m_maxCharacters = options.maxCharacters > 0 ? std::min(options.maxCharacters, RtfLimits::kMaxCharacters)
                                                    : RtfLimits::kMaxCharacters;
        m_maxParagraphs = options.maxParagraphs > 0 ? std::min(options.maxParagraphs, RtfLimits::kMaxParagraphs)
                                                    : RtfLimits::kMaxParagraphs;
        m_groups.reserve(32);
        // The base group keeps m_groups from ever being empty, so Top() is always valid.
        m_groups.push_back(Group{});
    }

    TRtfReadResult Run();

private:
    Group& Top() { return m_groups.back(); }
    void Stop(const QString& message);
    void OpenGroup();
    void CloseGroup();
    void ParseControl();
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void Literal(char c);
    void TextByte(char byte);
    void TextWord(const KwEntry& entry, bool hasParam, int param);
    void FontTableWord(Kw kw, int param);
    void ColorTableWord(Kw kw, int param);
    void SkipBinary(int count);

    bool BeginEmit();
    void EmitChar(QChar ch);
    void FlushBytes();
    void FlushRun();
    void EndParagraph();
    void NewBlock();
    void ApplyBlockFormat();
    void EndFontEntry();
    void FontNameChar(QChar ch);
    bool FontNamePending() const { return !m_fontName.isEmpty() || !m_fontText.isEmpty(); }
    void BreakLongWords(QString& text);
    int CodePageOf(const CharProps& props) const;
    QTextCharFormat FormatOf(const CharProps& props) const;

    const char* m_data;
    qsizetype m_size;
    TRtfReadOptions m_options;
    int m_maxParagraphs;
    qsizetype m_maxCharacters;
    // Carried across runs, so a word split over several runs is still counted whole; NewBlock
    // resets it.
    int m_sinceBreak = 0;   // characters since the last break opportunity of the paragraph
    qsizetype m_pos = 0;
    bool m_stopped = false;
    bool m_ended = false;   // the outermost group has closed
    TRtfReadResult m_result;
    std::vector<Group> m_groups;
    // Set by \* and used up by the very next control word, whether or not that word is known.
    bool m_ignorableNext = false;
    // Decreased by each \'hh, plain character, control symbol or control word that follows; any
    // brace clears it.
    int m_skip = 0;   // fallback characters still to skip after \u

    int m_codePage = RtfCodePages::kWindowsLatin1;
    int m_defaultFont = 0;
    std::unordered_map<int, FontEntry> m_fonts;
    int m_fontNumber = 0;
    QByteArray m_fontName;   // bytes of the font name not yet decoded
    QString m_fontText;      // the font name decoded so far
    std::optional<int> m_fontCodePage;
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells "\red0\green0\blue0;" (black) apart from a bare ";", which stores an invalid QColor so
    // no colour is applied.
    bool m_colorSet = false;

    QTextCursor m_cursor;
    RtfCodePages::TDecoder m_decoder;
    // nullopt until the first character is emitted, so FlushRun inserts nothing before then.
    std::optional<CharProps> m_runProps;
    // Fixed when a run begins; the whole run's bytes are decoded with it.
    int m_runCodePage = RtfCodePages::kWindowsLatin1;
    QByteArray m_bytes;
    QString m_run;
    qsizetype m_characters = 0;
    // Starts at 1 because the document already holds one block before anything is read.
    int m_paragraphs = 1;
    // The block is inserted lazily, so a final \par does not leave an empty last paragraph behind.
    bool m_pendingBlock = false;   // a paragraph ended; the next one begins with its first content
    bool m_paraHasContent = false;
    // Counts \cell words since the last \row or \trowd, to cap the paragraphs a single row
    // produces.
    int m_cellsInRow = 0;
};

void Reader::Stop(const QString& message)
{
    // Only the first reason is kept; later limits and damage do not overwrite it.
    if (m_stopped)
        return;
    m_stopped = true;
    m_result.status = TRtfReadStatus::Partial;
    m_result.message = message;
}

TRtfReadResult Reader::Run()
{
    // One edit block: a layout attached to the document sees one change, not one per run.
    m_cursor.beginEditBlock();
    while (m_pos < m_size && !m_stopped && !m_ended) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{': ++m_pos; OpenGroup(); break;
        case '}': ++m_pos; CloseGroup(); break;
        case '\\': ParseControl(); break;
        // Raw line ends in the RTF body carry no meaning; only a backslash before one ends a
        // paragraph.
        case '\r':
        case '\n': ++m_pos; break;
        default: ++m_pos; Literal(c); break;
        }
    }
    if (!m_ended)
        Stop(QStringLiteral("The RTF document ends inside a group"));   // keeps an earlier reason
    m_stopped = false;   // let the last run and paragraph format through
    FlushRun();
    // After a trailing paragraph mark, EndParagraph has already formatted the last block.
    // Otherwise the last block takes the paragraph properties of the group still on the stack.
    if (!m_pendingBlock)
        ApplyBlockFormat();
    m_cursor.endEditBlock();
    return m_result;
}

void Reader::OpenGroup()
{
    m_skip = 0;
    // The size includes the base group, so at most 200 groups can be open above it. The next '{'
    // stops reading, and the brace is not pushed.
    if (int(m_groups.size()) > RtfLimits::kMaxGroupDepth) {
        Stop(QStringLiteral("RTF groups are nested too deeply"));
        return;
    }
    // The copy inherits the destination too, so every group nested in a skipped one is skipped as
    // well.
    m_groups.push_back(m_groups.back());
    m_ignorableNext = false;
}

void Reader::CloseGroup()
{
    m_skip = 0;
    m_ignorableNext = false;
    // A font entry closed by '}' without its ';' is still recorded.
    if (Top().dest == Dest::FontTable && FontNamePending())
        EndFontEntry();
    // Groups nest inside the one document group; its closing brace ends the document. That group stays,
    // so a last paragraph without a closing \par keeps the formatting it was given there.
    if (m_groups.size() <= 2) {
        m_ended = true;
        return;
    }
    m_groups.pop_back();
}

void Reader::ParseControl()
{
    ++m_pos;   // the backslash
    // A backslash as the last byte is dropped.
    if (m_pos >= m_size)
        return;
    const char c = m_data[m_pos];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
        ++m_pos;
        if (c == '\'') {
            auto hex = [this](qsizetype at) -> int {
                if (at >= m_size)
                    return -1;
                const char h = m_data[at];
                if (h >= '0' && h <= '9') return h - '0';
                if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                return -1;
            };
            const int hi = hex(m_pos);
            const int lo = hi < 0 ? -1 : hex(m_pos + 1);
            if (lo < 0) {
                // When only the first hex digit is valid, that digit is consumed. When neither is,
                // nothing is consumed, and the byte is read again as ordinary input; for example
                // in "\'4z" the '4' is dropped and 'z' is read as text.
                m_pos += hi < 0 ? 0 : 1;   // a malformed escape is dropped
                return;
            }
            m_pos += 2;
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            TextByte(char(hi * 16 + lo));
            return;
        }
        // A backslash before a line end is not counted as a fallback character; it reaches
        // ControlSymbol and ends the paragraph.
        if (m_skip > 0 && c != '\r' && c != '\n') {
            --m_skip;
            return;
        }
        ControlSymbol(c);
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_size && ((m_data[m_pos] >= 'a' && m_data[m_pos] <= 'z') || (m_data[m_pos] >= 'A' && m_data[m_pos] <= 'Z')))
        ++m_pos;
    // At most 32 letters are used for the lookup. No key is that long, so a longer word stays
    // unknown.
    const std::string_view word(m_data + start, size_t(std::min<qsizetype>(m_pos - start, 32)));
    bool negative = false;
    // A '-' belongs to the word only when a digit follows it; otherwise it stays in the input and
    // is read as text.
    if (m_pos + 1 < m_size && m_data[m_pos] == '-' && m_data[m_pos + 1] >= '0' && m_data[m_pos + 1] <= '9') {
        negative = true;
        ++m_pos;
    }
    bool hasParam = false;
    qint64 value = 0;
    while (m_pos < m_size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
        hasParam = true;
        value = std::min<qint64>(value * 10 + (m_data[m_pos] - '0'), qint64(1) << 40);
        ++m_pos;
    }
    // One space ends the control word and belongs to it, not to the text.
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    const int param = int(std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX));
    // This is handled before the skip and destination checks, so the raw bytes are never parsed as
    // RTF, even in a skipped group. A \bin also counts as one fallback character.
    if (word == "bin") {   // binary data is skipped whatever the destination
        SkipBinary(hasParam ? param : 0);
        if (m_skip > 0)
            --m_skip;
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    ControlWord(word, hasParam, param);
}

void Reader::SkipBinary(int count)
{
    // A negative count skips nothing, and a count past the end stops at the end.
    m_pos += std::clamp<qsizetype>(count, 0, m_size - m_pos);
}

void Reader::ControlWord(std::string_view word, bool hasParam, int param)
{
    const auto& table = Keywords();
    const auto it = table.find(word);
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    // An unknown word after \* makes the whole group a skipped destination; without \* it is
    // simply ignored.
    if (it == table.end()) {
        if (ignorable)
            Top().dest = Dest::Skip;
        return;   // unknown control words are ignored
    }
    const KwEntry& entry = it->second;
    Group& group = Top();
    // Inside a skipped group even flags are not recorded, so pictures nested in an ignored
    // destination go unreported.
    if (group.dest == Dest::Skip)
        return;
    m_result.unmodelled |= entry.unmodelled;
    switch (entry.kw) {
    // These cases take effect in any destination that is not skipped, and they run before the
    // ignorable check below.
    case Kw::FontTbl: group.dest = Dest::FontTable; m_fontName.clear(); m_fontText.clear(); return;
    case Kw::ColorTbl: group.dest = Dest::ColorTable; m_colorSet = false; return;
    case Kw::SkipDest: group.dest = Dest::Skip; return;
    case Kw::Ansi: m_codePage = RtfCodePages::kWindowsLatin1; return;
    case Kw::Mac: m_codePage = 10000; return;
    case Kw::Pc: m_codePage = 437; return;
    case Kw::Pca: m_codePage = 850; return;
    // \ansicpg0 or a negative value keeps the current code page.
    case Kw::AnsiCpg: if (param > 0) m_codePage = param; return;
    case Kw::Deff: m_defaultFont = param; return;
    case Kw::Uc: group.uc = std::clamp(param, 0, 16); return;
    default: break;
    }
    if (ignorable && group.dest == Dest::Text) {
        group.dest = Dest::Skip;   // a formatting word as an ignorable destination: not ours
        return;
    }
    switch (group.dest) {
    case Dest::FontTable: FontTableWord(entry.kw, param); break;
    case Dest::ColorTable: ColorTableWord(entry.kw, param); break;
    case Dest::Text: TextWord(entry, hasParam, param); break;
    case Dest::Skip: break;
    }
}

void Reader::ControlSymbol(char c)
{
    switch (c) {
    case '*': m_ignorableNext = true; return;
    // Escaped braces and backslashes go through Literal, so they count against fallback skipping
    // and land in the current destination.
    case '\\':
    case '{':
    case '}': Literal(c); return;
    case '\r':
    case '\n':
        if (Top().dest == Dest::Text)
            EndParagraph();
        return;
    default: break;
    }
    if (Top().dest != Dest::Text)
        return;
    // The no-break space and the non-breaking hyphen are emitted as their Unicode characters.
    if (c == '~')
        EmitChar(QChar(0x00A0));
    else if (c == '_')
        EmitChar(QChar(0x2011));
    // \- (optional hyphen), \: and \| mark nothing visible.
}

void Reader::Literal(char c)
{
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    switch (Top().dest) {
    case Dest::Text:
        // A tab is kept and other control bytes are dropped. Bytes from 0x80 up pass the unsigned
        // test and go to TextByte, to be decoded in the run's code page.
        if (c == '\t')
            EmitChar(QChar(u'\t'));
        else if (static_cast<unsigned char>(c) >= 0x20)
            TextByte(c);
        break;
    case Dest::FontTable:
        if (c == ';')
            EndFontEntry();
        else if (static_cast<unsigned char>(c) >= 0x20 && m_fontName.size() < 256)
            m_fontName.append(c);   // decoded with the entry's code page when it ends
        break;
    case Dest::ColorTable:
        // Table indexes count entries from 0, so \cf2 refers to the colour that the third ';'
        // ended.
        if (c == ';') {
            if (int(m_colors.size()) < RtfLimits::kMaxColors)
                m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        break;
    case Dest::Skip: break;
    }
}

void Reader::TextByte(char byte)
{
    switch (Top().dest) {
    case Dest::Text:
        // Bytes wait undecoded in m_bytes, so a character spread over several bytes of a
        // multi-byte code page is decoded as a whole.
        if (BeginEmit())
            m_bytes.append(byte);
        break;
    case Dest::FontTable:
        if (m_fontName.size() < 256)
            m_fontName.append(byte);
        break;
    default: break;
    }
}

void Reader::TextWord(const KwEntry& entry, bool hasParam, int param)
{
    Group& g = Top();
    const bool on = !hasParam || param != 0;
    switch (entry.kw) {
    case Kw::F: g.chr.font = param; break;
    // \fs0 or a negative size resets to 24 half points. Sizes are capped at 3276 half points (1638
    // points).
    case Kw::Fs: g.chr.halfPoints = param > 0 ? std::min(param, 3276) : 24; break;
    case Kw::B: g.chr.bold = on; break;
    case Kw::I: g.chr.italic = on; break;
    case Kw::Ul: g.chr.underline = on; break;
    case Kw::UlNone: g.chr.underline = false; break;
    case Kw::Strike: g.chr.strike = on; break;
    // This also resets the font to -1, which selects the \deff font.
    case Kw::Plain: g.chr = CharProps{}; break;
    case Kw::Cf: g.chr.color = std::max(param, 0); break;
    case Kw::Highlight: g.chr.highlight = std::max(param, 0); break;
    case Kw::Pard: g.para = ParaProps{}; break;
    case Kw::Par: EndParagraph(); break;
    case Kw::Ql: g.para.align = Qt::AlignLeft; break;
    case Kw::Qc: g.para.align = Qt::AlignHCenter; break;
    case Kw::Qr: g.para.align = Qt::AlignRight; break;
    case Kw::Qj: g.para.align = Qt::AlignJustify; break;
    case Kw::Li: g.para.li = param; break;
    case Kw::Ri: g.para.ri = param; break;
    case Kw::Fi: g.para.fi = param; break;
    case Kw::Sb: g.para.sb = std::max(param, 0); break;
    case Kw::Sa: g.para.sa = std::max(param, 0); break;
    case Kw::U:
        EmitChar(QChar(char16_t(param < 0 ? param + 65536 : param)));
        m_skip = g.uc;
        break;
    case Kw::Char: EmitChar(QChar(entry.ch)); break;
    case Kw::Cell:
        // Cells 1 to 63 of a row each end a paragraph; from the 64th on, a cell adds a tab
        // instead, so the rest share the last paragraph.
        if (++m_cellsInRow < RtfLimits::kMaxCellsPerRow)
            EndParagraph();
        else
            EmitChar(QChar(u'\t'));
        break;
    case Kw::Row:
        m_cellsInRow = 0;
        // Nothing has been written since the last \cell, so no empty paragraph is added for the
        // row end.
        if (m_paraHasContent)
            EndParagraph();
        break;
    case Kw::Trowd: m_cellsInRow = 0; break;
    default: break;
    }
}

void Reader::FontTableWord(Kw kw, int param)
{
    switch (kw) {
    case Kw::F:
        // A new \f starts a new entry; a previous entry left without its ';' is closed first under
        // its own number.
        if (FontNamePending())
            EndFontEntry();
        m_fontNumber = param;
        m_fontCodePage.reset();
        break;
    case Kw::U:
        FontNameChar(QChar(char16_t(param < 0 ? param + 65536 : param)));
        m_skip = Top().uc;
        break;
    case Kw::FCharset: m_fontCodePage = RtfCodePages::CodePageOfCharset(param); break;
    // \cpg overrides a code page set earlier by \fcharset in the same entry.
    case Kw::Cpg: if (param > 0) m_fontCodePage = param; break;
    default: break;
    }
}

void Reader::ColorTableWord(Kw kw, int param)
{
    // For example \red300 gives 255 and \red-5 gives 0.
    const int value = std::clamp(param, 0, 255);
    switch (kw) {
    case Kw::Red: m_red = value; m_colorSet = true; break;
    case Kw::Green: m_green = value; m_colorSet = true; break;
    case Kw::Blue: m_blue = value; m_colorSet = true; break;
    default: break;
    }
}

void Reader::FontNameChar(QChar ch)
{
    if (m_fontText.size() >= 256)
        return;
    // Decoded with the entry's code page, or with the document's when the entry has none.
    m_decoder.Append(m_fontCodePage.value_or(m_codePage), m_fontName, m_fontText);
    m_fontName.clear();
    if (ch.unicode() >= 0x20)
        m_fontText.append(ch);
}

void Reader::EndFontEntry()
{
    // Once 4096 fonts are held, new numbers are dropped, but a number already held may still be
    // redefined; the last definition wins.
    if (int(m_fonts.size()) < RtfLimits::kMaxFonts || m_fonts.count(m_fontNumber)) {
        FontEntry entry;
        entry.codePage = m_fontCodePage;
        entry.name = m_fontText;
        m_decoder.Append(m_fontCodePage.value_or(m_codePage), m_fontName, entry.name);
        // The name is capped at 256 characters and trimmed of surrounding white space.
        entry.name = entry.name.left(256).trimmed();
        m_fonts[m_fontNumber] = entry;
    }
    m_fontName.clear();
    m_fontText.clear();
}

// Every piece of text passes through here. It creates a pending paragraph, starts a new run when
// the properties change, and returns false once reading has stopped.
bool Reader::BeginEmit()
{
    if (m_stopped)
        return false;
    if (m_pendingBlock) {
        FlushRun();
        NewBlock();
        // NewBlock stops reading when the paragraph limit is passed; the character is then
        // dropped.
        if (m_stopped)
            return false;
    }
    const CharProps& props = Top().chr;
    if (!m_runProps || !(*m_runProps == props)) {
        FlushRun();
        m_runProps = props;
        // The code page is looked up from the font table as it stands when the run begins.
        m_runCodePage = CodePageOf(props);
    }
    m_paraHasContent = true;
    return true;
}

void Reader::EmitChar(QChar ch)
{
    if (!BeginEmit())
        return;
    // Bytes read before this character are decoded first, so the text keeps its order.
    FlushBytes();
    m_run.append(ch);
}

void Reader::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    m_decoder.Append(m_runCodePage, m_bytes, m_run);
    m_bytes.clear();
}

// Characters a text document would take as structure (paragraph and frame marks, line ends) or that no
// writer can write (control codes) are dropped; a paragraph separator becomes a line break.
void Sanitize(QString& text)
{
    // Compacts in place: out trails i, and the tail is cut off at the end.
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u < 0x20 && u != u'\t') || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            continue;
        text[out++] = u == 0x2029 ? QChar(0x2028) : text[i];
    }
    text.truncate(out);
}

void Reader::FlushRun()
{
    FlushBytes();
    Sanitize(m_run);
    // The run is emptied by sanitizing first, so a run of dropped characters inserts nothing.
    if (m_run.isEmpty() || !m_runProps)
        return;
    // Example: with a limit of 100 and 95 characters already inserted, a 10-character run is cut
    // to 5.
    if (m_characters + m_run.size() > m_maxCharacters) {
        m_run.truncate(std::max<qsizetype>(0, m_maxCharacters - m_characters));
        if (m_maxCharacters < RtfLimits::kMaxCharacters)
            m_stopped = true;   // the caller asked for no more: not damage
        else
            Stop(QStringLiteral("The RTF document holds too much text"));
    }
    if (m_options.breakLongWordsAfter > 0)
        BreakLongWords(m_run);
    // Break characters added by BreakLongWords count toward m_characters.
    m_characters += m_run.size();
    m_cursor.insertText(m_run, FormatOf(*m_runProps));
    m_run.clear();
}

void Reader::BreakLongWords(QString& text)
{
    QString out;
    // Room for at most one inserted break per breakLongWordsAfter characters.
    out.reserve(text.size() + text.size() / m_options.breakLongWordsAfter + 1);
    for (const QChar ch : text) {
        out.append(ch);
        // White space, '-' and an existing zero-width space all reset the count. With a limit of
        // 4, "abcdefghij" becomes "abcd", a break, "efgh", a break, then "ij".
        if (ch.isSpace() || ch == u'-' || ch.unicode() == 0x200B) {
            m_sinceBreak = 0;
        } else if (++m_sinceBreak >= m_options.breakLongWordsAfter) {
            out.append(QChar(0x200B));
            m_sinceBreak = 0;
        }
    }
    text = std::move(out);
}

void Reader::EndParagraph()
{
    if (m_stopped)
        return;
    // Two marks in a row: the block for the paragraph between them is created here, so "\par\par"
    // leaves one empty paragraph.
    if (m_pendingBlock)
        NewBlock();   // the empty paragraph this mark ends
    if (m_stopped)
        return;
    FlushRun();
    // The format of the current group is applied to the block this mark ends, before the next
    // block exists.
    ApplyBlockFormat();
    m_pendingBlock = true;
    m_paraHasContent = false;
}

void Reader::NewBlock()
{
    if (m_stopped)
        return;
    if (++m_paragraphs > m_maxParagraphs) {   // the paragraph stays pending: nothing more is applied
        if (m_maxParagraphs < RtfLimits::kMaxParagraphs)
            m_stopped = true;   // the caller asked for no more: not damage
        else
            Stop(QStringLiteral("The RTF document holds too many paragraphs"));
        return;
    }
    m_pendingBlock = false;
    // A word never continues across paragraphs.
    m_sinceBreak = 0;
    m_cursor.insertBlock();
}

void Reader::ApplyBlockFormat()
{
    const ParaProps& p = Top().para;
    QTextBlockFormat format;
    format.setAlignment(p.align);
    // \li1440 gives a left margin of 96 units; a negative \fi gives a hanging first line.
    format.setLeftMargin(p.li / kTwipsPerUnit);
    format.setRightMargin(p.ri / kTwipsPerUnit);
    format.setTextIndent(p.fi / kTwipsPerUnit);
    format.setTopMargin(p.sb / kTwipsPerUnit);
    format.setBottomMargin(p.sa / kTwipsPerUnit);
    m_cursor.setBlockFormat(format);
}

int Reader::CodePageOf(const CharProps& props) const
{
    // Font -1 means the \deff font. A font missing from the table, or one with no code page, falls
    // back to the document's code page.
    const auto it = m_fonts.find(props.font < 0 ? m_defaultFont : props.font);
    if (it != m_fonts.end() && it->second.codePage)
        return *it->second.codePage;
    return m_codePage;
}

QTextCharFormat Reader::FormatOf(const CharProps& props) const
{
    QTextCharFormat format;
    const auto font = m_fonts.find(props.font < 0 ? m_defaultFont : props.font);
    if (font != m_fonts.end() && !font->second.name.isEmpty())
        format.setFontFamilies(QStringList{font->second.name});
    if (m_options.pixelFontDpi > 0)
        format.setProperty(QTextFormat::FontPixelSize, std::max(1, props.halfPoints * m_options.pixelFontDpi / 144));
    else
        format.setFontPointSize(props.halfPoints / 2.0);
    format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(props.italic);
    format.setFontUnderline(props.underline);
    format.setFontStrikeOut(props.strike);
    auto colorAt = [this](int index) {
        return index >= 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)] : QColor();
    };
    // Index 0 means the first table entry. Invalid entries, an index out of range or an empty
    // table leave the foreground unset.
    if (const QColor color = colorAt(props.color); color.isValid())
        format.setForeground(color);
    // Highlight 0 means none, so the first table entry is never used as a background.
    if (const QColor color = props.highlight > 0 ? colorAt(props.highlight) : QColor(); color.isValid())
        format.setBackground(color);
    return format;
}

} // namespace

bool LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    // Only space, CR, LF and tab may come before the signature.
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf");
}

QString DescribeUnmodelled(unsigned unmodelled)
{
    // Names come out in this table's order whatever the flag values: tables and pictures give
    // "pictures, tables". Unknown bits are ignored, and 0 gives an empty string.
    static const std::pair<unsigned, const char*> names[] = {
        {rtfPictures, "pictures"}, {rtfTables, "tables"}, {rtfLineSpacing, "line spacing"},
        {rtfRaisedText, "superscript and subscript"}, {rtfTabStops, "tab stops"},
        {rtfHyperlinks, "hyperlinks and fields"}};
    QStringList parts;
    for (const auto& [flag, name] : names)
        if (unmodelled & flag)
            parts << QString::fromLatin1(name);
    return parts.join(QStringLiteral(", "));
}

TRtfReadResult ReadRtf(const QByteArray& rtf, QTextDocument& document, const TRtfReadOptions& options)
{
    // The document is cleared and given its default font before the checks below, so a refused
    // document ends up empty with that font.
    document.clear();
    QFont defaultFont(QStringLiteral("Arial"));
    if (options.pixelFontDpi > 0)
        defaultFont.setPixelSize(24 * options.pixelFontDpi / 144);
    else
        defaultFont.setPointSizeF(12);
    document.setDefaultFont(defaultFont);
    // The size is checked before the signature, so any input over the limit is refused as too
    // large.
    if (rtf.size() > RtfLimits::kMaxBytes)
        return {TRtfReadStatus::Refused, QStringLiteral("The RTF document is too large")};
    if (!LooksLikeRtf(rtf))
        return {TRtfReadStatus::Refused, QStringLiteral("Not an RTF document")};
    // Reading is not an edit: nothing goes on the undo stack.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    Reader reader(rtf, document, options);
    const TRtfReadResult result = reader.Run();
    // The previous undo setting is restored, whatever it was.
    document.setUndoRedoEnabled(undo);
    return result;
}
