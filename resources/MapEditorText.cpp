#include "MapEditorText.h"

#include "Assert.h"
#include "Error.h"
#include "ResourceManager.h"
#include "TextResource.h"
#include "resource.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The slots. Plain arrays of pointers are zero-initialised before any code
// runs, and the names below bind to their elements by address only, so no
// table depends on the order in which files are initialised.
const char *akGeneralStringImp[kNumGeneralStrings];

#define CV_DEFINE_GROUP_ARRAY(Struct, LIST) const char *akStringImp_##Struct[Struct::kNumStrings];
CV_TEXT_GROUPS(CV_DEFINE_GROUP_ARRAY)
#undef CV_DEFINE_GROUP_ARRAY

bool bInitialized = false;

// One table as the list describes it: where its slots are, which
// conversions each slot takes and its names for messages.
struct TTableInfo {
    const char *name;              // "general strings" or the group's struct name
    const char **slots;
    unsigned count;
    const char *const *conversions;
    const char *const *textNames;
};

const char *const akGeneralConversions[] = {
#define CV_CONV(name, conv) conv,
    CV_GENERAL_TEXTS(CV_CONV)
#undef CV_CONV
};
const char *const akGeneralNames[] = {
#define CV_NAME(name, conv) #name,
    CV_GENERAL_TEXTS(CV_NAME)
#undef CV_NAME
};

#define CV_GROUP_TABLES(Struct, LIST)                                                                                \
    const char *const akConversions_##Struct[] = {LIST(CV_CONV_ITEM)};                                               \
    const char *const akNames_##Struct[] = {LIST(CV_NAME_ITEM)};
#define CV_CONV_ITEM(Struct, name, conv) conv,
#define CV_NAME_ITEM(Struct, name, conv) #name,
CV_TEXT_GROUPS(CV_GROUP_TABLES)
#undef CV_NAME_ITEM
#undef CV_CONV_ITEM
#undef CV_GROUP_TABLES

const TTableInfo akTables[] = {
    {"general strings", akGeneralStringImp, kNumGeneralStrings, akGeneralConversions, akGeneralNames},
#define CV_TABLE_INFO(Struct, LIST)                                                                                  \
    {#Struct, akStringImp_##Struct, Struct::kNumStrings, akConversions_##Struct, akNames_##Struct},
    CV_TEXT_GROUPS(CV_TABLE_INFO)
#undef CV_TABLE_INFO
};
const unsigned kNumTables = sizeof akTables / sizeof akTables[0];

// Each table keeps its characters in one buffer that lives until the
// process ends (or until the texts are loaded again).
std::vector<std::unique_ptr<char[]>> &tableBuffers()
{
    static std::vector<std::unique_ptr<char[]>> buffers(kNumTables);
    return buffers;
}

// kUnknownStr becomes the name of the random hero's prototype, and a hero
// name holds at most 12 characters and no tab (the text export separates
// fields with tabs).
const std::size_t kMaxHeroNameLength = 12;

std::size_t expandedLength(const char *line)
{
    std::size_t n = 0;
    for (const char *p = line; *p; ++p)
        n += static_cast<unsigned char>(*p) == 0x85 ? 3 : 1;
    return n;
}

// The characters of a line that one unit of its kept text takes (p is not
// at the NUL): an ellipsis byte, which becomes three dots, or in a format
// text "%%" or a whole conversion, else one character. *pWidth gets what
// the unit becomes in the table.
std::size_t unitAt(const char *p, bool format, std::size_t *pWidth)
{
    if (static_cast<unsigned char>(*p) == 0x85) {
        *pWidth = 3;
        return 1;
    }
    std::size_t n = 1;
    if (format && *p == '%') {
        if (p[1] == '%') {
            n = 2;
        } else {
            // Flags, width, precision and the conversion letter (the line
            // has passed the format check, so the letter is there).
            while (p[n] != '\0' && std::strchr("-+ #0123456789.", p[n]) != nullptr)
                ++n;
            if (p[n] != '\0')
                ++n;
        }
    }
    *pWidth = n;
    return n;
}

// Where the kept text of a line ends: before the first unit that would take
// it past SText::kMaxTextLength characters. *pKept gets the kept text's
// length in the table. The walk stops at the cut, so a line of any length
// costs no more than the bound (beyond the checks made on the whole line).
const char *keptEnd(const char *line, bool format, std::size_t *pKept)
{
    std::size_t kept = 0;
    const char *p = line;
    while (*p) {
        std::size_t width;
        const std::size_t n = unitAt(p, format, &width);
        if (kept + width > SText::kMaxTextLength)
            break;
        kept += width;
        p += n;
    }
    *pKept = kept;
    return p;
}

} // namespace

// ----------------------------------------------------------------- names

#define CV_DEFINE_GENERAL_TEXT(name, conv) const char *const &name = akGeneralStringImp[_eGeneral_##name];
CV_GENERAL_TEXTS(CV_DEFINE_GENERAL_TEXT)
#undef CV_DEFINE_GENERAL_TEXT

#define CV_DEFINE_GROUP_ITEM(Struct, name, conv) const char *const &Struct::name = akStringImp_##Struct[Struct::_e_##name];
#define CV_DEFINE_GROUP(Struct, LIST) LIST(CV_DEFINE_GROUP_ITEM)
CV_TEXT_GROUPS(CV_DEFINE_GROUP)
#undef CV_DEFINE_GROUP
#undef CV_DEFINE_GROUP_ITEM

// ------------------------------------------------------------- checking

bool SText::formatMatches(const char *fmt, const char *conversions)
{
    CV_ASSERT(fmt != nullptr && conversions != nullptr);
    const char *want = conversions;
    for (const char *p = fmt; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
            if (++digits > 3)
                return false;
        }
        if (*p == '.') {
            ++p;
            digits = 0;
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                ++p;
                if (++digits > 3)
                    return false;
            }
        }
        char kind;
        switch (*p) {
        case 'd':
        case 'i':
            kind = 'd';
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            kind = 'u';
            break;
        case 's':
            kind = 's';
            break;
        default:
            return false; // '*', '$', length modifiers, %n, %p, floating point, a lone '%' at the end
        }
        // An int and an unsigned int of the same value are passed alike;
        // a string never stands for a number or the other way round.
        if (*want == '\0')
            return false;
        bool numberWanted = *want == 'd' || *want == 'u';
        if (kind == 's' ? *want != 's' : !numberWanted)
            return false;
        ++want;
    }
    return *want == '\0';
}

const char *SText::conversionsOf(const char *const &text)
{
    for (const TTableInfo &t : akTables)
        if (&text >= t.slots && &text < t.slots + t.count)
            return t.conversions[&text - t.slots];
    return nullptr;
}

void SText::_checkArgs(const char *const &text, std::initializer_list<char> codes)
{
    const char *conversions = conversionsOf(text);
    CV_ASSERT(conversions != nullptr);
    CV_ASSERT(text != nullptr);
    CV_ASSERT(std::strlen(conversions) == codes.size());
    const char *c = conversions;
    for (char code : codes) {
        CV_ASSERT(code == *c);
        ++c;
    }
}

// --------------------------------------------------------------- loading

void SText::loadFrom(const TTextResource &member, const char *memberName)
{
    const int numLines = member.GetNumberOfStrings();
    std::vector<std::unique_ptr<char[]>> buffers(kNumTables);
    std::vector<std::vector<const char *>> slots(kNumTables);

    int baseID = 2;
    for (unsigned t = 0; t < kNumTables; ++t) {
        const TTableInfo &info = akTables[t];
        const int n = static_cast<int>(info.count);
        if (numLines - baseID < n)
            throw TRuntimeError("MapEditorText", t == 0 ? 2779 : 2836 + (t - 1),
                                std::string("\"") + memberName + "\" has too few lines for the table " + info.name +
                                    " (it needs lines " + std::to_string(baseID) + " to " +
                                    std::to_string(baseID + n - 1) + ").");
        std::size_t total = 0;
        for (int i = 0; i < n; ++i) {
            std::size_t kept;
            keptEnd(member.GetText(baseID + i), *info.conversions[i] != '\0', &kept);
            total += kept + 1;
        }
        char *buf = new (std::nothrow) char[total];
        if (!buf)
            throw TAllocationFailure("MapEditorText", t == 0 ? 2790 : 2836 + (t - 1));
        buffers[t].reset(buf);

        char *out = buf;
        for (int i = 0; i < n; ++i) {
            const char *line = member.GetText(baseID + i);
            const char *conversions = info.conversions[i];
            bool ok = *conversions ? formatMatches(line, conversions) : std::strchr(line, '%') == nullptr;
            if (!ok)
                throw TRuntimeError("MapEditorText", 0,
                                    std::string("\"") + memberName + "\" line " + std::to_string(baseID + i) +
                                        ": the text " + (t ? std::string(info.name) + "::" : std::string()) +
                                        info.textNames[i] +
                                        (*conversions ? std::string(" must take exactly the arguments (") +
                                                            conversions + ") that its callers pass."
                                                      : std::string(" must not hold '%'.")));
            if (t == 0 && i == _eGeneral_kUnknownStr &&
                (expandedLength(line) > kMaxHeroNameLength || std::strchr(line, '\t') != nullptr))
                throw TRuntimeError("MapEditorText", 0,
                                    std::string("\"") + memberName + "\" line " + std::to_string(baseID + i) +
                                        ": the text kUnknownStr names the random hero and must hold at most " +
                                        std::to_string(kMaxHeroNameLength) + " characters and no tab.");
            // The text is checked whole (a cut never turns a readable
            // member into a refused one) and kept up to the bound.
            std::size_t kept;
            const char *end = keptEnd(line, *conversions != '\0', &kept);
            slots[t].push_back(out);
            for (const char *p = line; p != end; ++p) {
                if (static_cast<unsigned char>(*p) == 0x85) {
                    *out++ = '.';
                    *out++ = '.';
                    *out++ = '.';
                } else {
                    *out++ = *p;
                }
            }
            *out++ = '\0';
        }
        baseID += n + 1;
    }

    // Everything checked: switch every slot over at once.
    for (unsigned t = 0; t < kNumTables; ++t)
        for (unsigned i = 0; i < akTables[t].count; ++i)
            akTables[t].slots[i] = slots[t][i];
    tableBuffers().swap(buffers);
}

void SText::initialize()
{
    CV_ASSERT(!bInitialized);
    TResourcePtr<TTextResource> pTextResource(ResourceManager::GetText("editor.txt"));
    if (!pTextResource.get())
        throw TRuntimeError("MapEditorText", 2774, "Unable to load \"editor.txt\".");
    loadFrom(*pTextResource, "editor.txt");
    bInitialized = true;
}
