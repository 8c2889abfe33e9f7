// The gzip reader over untrusted bytes. The first byte picks the size of the
// reads; the rest is the source. Checks: data not starting like gzip pass
// through unchanged, and a member that zlib's own gzip decoder accepts in
// full is delivered exactly as zlib decodes it.
#include "FuzzSupport.h"
#include "GzBuf.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const size_t kMaxOutput = 4u << 20;

// zlib's decoding of the first member; true when it reached the member's end
// within kMaxOutput bytes.
bool zlibGunzip(const uint8_t *data, size_t size, std::string *pOut)
{
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = static_cast<uInt>(size);
    char buf[16384];
    int r;
    do {
        z.next_out = reinterpret_cast<Bytef *>(buf);
        z.avail_out = sizeof(buf);
        r = inflate(&z, Z_NO_FLUSH);
        pOut->append(buf, sizeof(buf) - z.avail_out);
    } while (r == Z_OK && pOut->size() <= kMaxOutput);
    inflateEnd(&z);
    return r == Z_STREAM_END;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    size_t step = 1 + data[0] * 97u;
    ++data;
    --size;

    std::string out;
    bool failed = false;
    bool passThrough = false;
    try {
        MemBuf src(data, size);
        TGzInflateBuf gz(&src);
        passThrough = !gz.getBDecompressing();
        std::vector<char> buf(step);
        for (;;) {
            std::streamsize n = gz.sgetn(buf.data(), static_cast<std::streamsize>(step));
            out.append(buf.data(), static_cast<size_t>(n));
            if (n < static_cast<std::streamsize>(step) || out.size() > kMaxOutput)
                break;
        }
    } catch (const TGzInflateBuf::TDataError &) {
        failed = true;
    }

    bool looksLikeGzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    check(passThrough == !looksLikeGzip);
    if (passThrough)
        check(!failed && out == std::string(reinterpret_cast<const char *>(data), size));

    std::string expected;
    if (looksLikeGzip && zlibGunzip(data, size, &expected) && out.size() <= kMaxOutput)
        check(!failed && out == expected);
    return 0;
}
