// Record stream reads over untrusted bytes. The input is a sequence of
// records, each an opcode byte choosing what is read next (strings, counted
// containers, bit sets, fixed arrays, scalars). Whatever was read is written
// back with the matching writer; the bytes must equal those consumed, except
// the surplus bits of a bit set, which the writer zeroes.
#include "FuzzSupport.h"
#include "RawStream.h"

#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemBuf src(data, size);
    TRawIStream in(&src);
    for (;;) {
        unsigned char op;
        try {
            in >> op;
        } catch (const TRawIStream::TReadFailure &) {
            return 0;
        }
        size_t start = src.consumed();
        std::stringbuf back;
        TRawOStream out(&back);
        unsigned char lastByteMask = 0xFF; // bits of the last byte compared
        try {
            switch (op % 10) {
            case 0: {
                std::string s;
                in >> s;
                out << s;
                break;
            }
            case 1: {
                std::vector<std::string> v;
                readContainer(in, v);
                writeContainer(out, v);
                break;
            }
            case 2: {
                std::vector<int16_t> v;
                readContainer(in, v);
                writeContainer(out, v);
                break;
            }
            case 3: {
                std::list<int32_t> v;
                readContainer(in, v);
                writeContainer(out, v);
                break;
            }
            case 4: {
                std::bitset<9> b;
                readBitset(in, &b);
                writeBitset(out, b);
                lastByteMask = 0x01;
                break;
            }
            case 5: {
                std::bitset<48> b;
                readBitset(in, &b);
                writeBitset(out, b);
                break;
            }
            case 6: {
                signed char a[31];
                unsigned char b[9];
                in >> a >> b;
                out << a << b;
                break;
            }
            case 7: {
                int32_t l;
                int16_t s;
                uint32_t u;
                uint16_t us;
                signed char c;
                in >> l >> s >> u >> us >> c;
                out << l << s << u << us << c;
                break;
            }
            case 8: {
                int16_t army[7];
                readToIter(in, army, army + 7);
                writeFromIter(out, army, army + 7);
                break;
            }
            default: {
                std::vector<std::vector<char>> nested;
                int32_t n;
                in >> n;
                if (n < 0 || n > 16)
                    return 0;
                out << n;
                for (int32_t i = 0; i < n; ++i) {
                    std::vector<char> v;
                    readContainer(in, v);
                    writeContainer(out, v);
                }
                break;
            }
            }
        } catch (const TRawIStream::TReadFailure &) {
            check(src.consumed() <= size);
            return 0;
        }
        std::string written = back.str();
        size_t end = src.consumed();
        check(end - start == written.size());
        const unsigned char *consumed = data + start;
        for (size_t i = 0; i < written.size(); ++i) {
            unsigned char mask = i + 1 == written.size() ? lastByteMask : 0xFF;
            check((consumed[i] & mask) == (static_cast<unsigned char>(written[i]) & mask));
        }
    }
}
