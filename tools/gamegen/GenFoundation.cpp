// Members that prove the text pipeline end to end: a text member with the
// line forms the cutter knows (plain, quoted, doubled quotes, trailing TABs,
// an empty line), a small table, and a raw data member, stored both as is
// and compressed. No later member uses the "fnd" names.
#include "GameGen.h"

namespace gamegen {

void addFoundationMembers(GameFolder &folder)
{
    folder.addText("fndlines.txt",
                   "Welcome to the Marrowdeep Reaches\n"
                   "\"Quoted line, kept without its quotes\"\n"
                   "A \"\"doubled\"\" quote becomes one\n"
                   "Trailing tabs are cut\t\t\n"
                   "\n"
                   "\"Quoted with tabs after the quote\"\t\t\n"
                   "Last line\n",
                   true);

    folder.addText("fndtable.txt",
                   "Name\tKind\tWeight\tNote\n"
                   "Lumenstone\tOre\t3\tglows faintly\n"
                   "Brackwater\tSalt\t1\t\n"
                   "Quillfern\tHerb\t2\t\"a \"\"quoted\"\" note\"\n"
                   "Emberglass\tCrystal\t5\n",
                   false);

    std::vector<unsigned char> raw(256);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<unsigned char>(i);
    folder.addBitmap("fndraw.dat", 1, raw, false);

    // A repetitive member that the writer stores compressed.
    std::vector<unsigned char> pattern;
    for (int i = 0; i < 4096; ++i)
        pattern.push_back(static_cast<unsigned char>("CORVANTH"[i % 8]));
    folder.addBitmap("fndpacked.dat", 1, pattern, true);
}

} // namespace gamegen
