#include "GzBuf.h"

#include "Assert.h"
#include "CoreTypes.h"
#include "Error.h"

#include <cstring>
#include <new>
#include <string>

namespace {

const unsigned int kBufSize = 8192;

// Gzip header flags.
const int kFlagExtra = 0x04;
const int kFlagName = 0x08;
const int kFlagComment = 0x10;
const int kFlagHeaderCrc = 0x02;
const int kFlagsReserved = 0xE0;

void initStream(z_stream &z, char *pInBuf, char *pOutBuf)
{
    std::memset(&z, 0, sizeof(z));
    z.zalloc = Z_NULL;
    z.zfree = Z_NULL;
    z.opaque = Z_NULL;
    z.next_in = reinterpret_cast<Bytef *>(pInBuf);
    z.avail_in = 0;
    z.next_out = reinterpret_cast<Bytef *>(pOutBuf);
    z.avail_out = kBufSize;
}

} // namespace

// ---------------------------------------------------------------------------
// Writer

TGzDeflateBuf::TGzDeflateBuf(std::streambuf *pDestBuf, int level, int strategy)
    : _m_pDestBuf(pDestBuf), _m_pInBuf(nullptr), _m_pOutBuf(nullptr), _m_crc(crc32(0L, Z_NULL, 0)), _m_size(0),
      _m_bDeflaterOpen(false), _m_bFinished(false), _m_bFailed(false)
{
    CV_ASSERT(pDestBuf != __null);
    TAutoArrayPtr<char> array(new (std::nothrow) char[2 * kBufSize]);
    if (array.get() == nullptr)
        throw TAllocationFailure("GzBuf", 70);
    _m_pInBuf = array.get();
    _m_pOutBuf = array.get() + kBufSize;
    setp(_m_pInBuf, _m_pInBuf + kBufSize);

    initStream(_m_zstream, _m_pInBuf, _m_pOutBuf);
    int result = deflateInit2(&_m_zstream, level, Z_DEFLATED, -MAX_WBITS, 8, strategy);
    if (result == Z_MEM_ERROR)
        throw TAllocationFailure("GzBuf", 88);
    CV_ASSERT(result == 0);
    _m_bDeflaterOpen = true;

    // Identification, method deflate, no flags, time 0, extra flags 0, Unix.
    static const char kHeader[10] = {'\x1F', '\x8B', 8, 0, 0, 0, 0, 0, 0, 3};
    try {
        if (_m_pDestBuf->sputn(kHeader, sizeof(kHeader)) != static_cast<std::streamsize>(sizeof(kHeader)))
            _m_bFailed = true;
    } catch (...) {
        deflateEnd(&_m_zstream);
        throw;
    }
    array.release();
}

TGzDeflateBuf::~TGzDeflateBuf()
{
    if (!_m_bFinished) {
        try {
            (void)finish();
        } catch (...) {
            // A destructor must not throw; whoever needs to know calls finish().
        }
    }
    if (_m_bDeflaterOpen)
        deflateEnd(&_m_zstream);
    delete[] _m_pInBuf;
}

// Writes the compressed bytes of the output buffer to the destination and
// frees the output buffer again.
bool TGzDeflateBuf::_writeOut()
{
    std::streamsize n = static_cast<std::streamsize>(kBufSize - _m_zstream.avail_out);
    _m_zstream.next_out = reinterpret_cast<Bytef *>(_m_pOutBuf);
    _m_zstream.avail_out = kBufSize;
    if (n > 0 && _m_pDestBuf->sputn(_m_pOutBuf, n) != n)
        _m_bFailed = true;
    return !_m_bFailed;
}

// Hands zlib the bytes of the put area and deflates them with the given
// flush mode, writing each full output buffer to the destination. On return
// with Z_NO_FLUSH, zlib has taken all input; with a sync flush or finish,
// everything is in the output buffer (or already written).
bool TGzDeflateBuf::_deflatePutArea(int flush)
{
    unsigned int n = static_cast<unsigned int>(pptr() - pbase());
    if (n > 0) {
        _m_crc = crc32(_m_crc, reinterpret_cast<const Bytef *>(pbase()), n);
        _m_size += n;
    }
    _m_zstream.next_in = reinterpret_cast<Bytef *>(pbase());
    _m_zstream.avail_in = n;
    setp(_m_pInBuf, _m_pInBuf + kBufSize);
    for (;;) {
        if (_m_zstream.avail_out == 0 && !_writeOut())
            return false;
        int result = deflate(&_m_zstream, flush);
        // Progress, or none for want of output space (the buffer is written
        // out and deflate called again). Without a flush, and for a flush
        // that has nothing new to flush (a stream flushed twice with nothing
        // written in between), zlib also answers Z_BUF_ERROR once it has no
        // input and nothing pending: there is nothing left to do.
        const bool progress = result == Z_OK || (result == Z_BUF_ERROR && _m_zstream.avail_out == 0);
        const bool nothingToDo = result == Z_BUF_ERROR && _m_zstream.avail_in == 0 && flush != Z_FINISH;
        if (flush == Z_FINISH) {
            if (progress)
                continue;
            CV_ASSERT_TEXT(result == Z_STREAM_END, "result == 1");
            return true;
        }
        CV_ASSERT_TEXT(progress || nothingToDo, "result == 0 || ( result == (-5) && _m_zstream.avail_out == 0 )");
        if (_m_zstream.avail_in == 0 && (flush == Z_NO_FLUSH || _m_zstream.avail_out != 0))
            return true;
    }
}

int TGzDeflateBuf::overflow(int c)
{
    if (c == traits_type::eof())
        return 0;
    if (_m_bFinished || _m_bFailed)
        return traits_type::eof();
    if (!_deflatePutArea(Z_NO_FLUSH))
        return traits_type::eof();
    *pptr() = static_cast<char>(c);
    pbump(1);
    return c;
}

int TGzDeflateBuf::sync()
{
    if (_m_bFinished || _m_bFailed)
        return _m_bFailed ? -1 : 0;
    if (!_deflatePutArea(Z_SYNC_FLUSH) || !_writeOut())
        return -1;
    if (_m_pDestBuf->pubsync() == -1)
        return -1;
    return 0;
}

bool TGzDeflateBuf::finish()
{
    if (_m_bFinished)
        return !_m_bFailed;
    _m_bFinished = true;
    if (_deflatePutArea(Z_FINISH) && _writeOut()) {
        unsigned char trailer[8];
        uint32_t crc = static_cast<uint32_t>(_m_crc);
        for (int i = 0; i < 4; ++i) {
            trailer[i] = static_cast<unsigned char>(crc >> (8 * i));
            trailer[4 + i] = static_cast<unsigned char>(_m_size >> (8 * i));
        }
        if (_m_pDestBuf->sputn(reinterpret_cast<const char *>(trailer), 8) != 8)
            _m_bFailed = true;
        if (!_m_bFailed && _m_pDestBuf->pubsync() == -1)
            _m_bFailed = true;
    }
    // No more writing: every put goes to overflow, which refuses it.
    setp(nullptr, nullptr);
    int result = deflateEnd(&_m_zstream);
    _m_bDeflaterOpen = false;
    // A stream abandoned after a failed write may still hold pending data.
    CV_ASSERT_TEXT(result == Z_OK || _m_bFailed, "result == 0");
    return !_m_bFailed;
}

// ---------------------------------------------------------------------------
// Reader

TGzInflateBuf::TGzInflateBuf(std::streambuf *pSrcBuf)
    : _m_pSrcBuf(pSrcBuf), _m_pInBuf(nullptr), _m_pOutBuf(nullptr), _m_bDecompressing(true), _m_bSrcExhausted(false),
      _m_bInflaterOpen(false), _m_bMemberEnded(false), _m_bOutputPending(false),
      _m_crc(crc32(0L, Z_NULL, 0)), _m_size(0), _m_srcFilled(0)
{
    CV_ASSERT(pSrcBuf != __null);
    TAutoArrayPtr<char> array(new (std::nothrow) char[2 * kBufSize]);
    if (array.get() == nullptr)
        throw TAllocationFailure("GzBuf", 291);
    _m_pInBuf = array.get();
    _m_pOutBuf = array.get() + kBufSize;
    // Empty get area at the end of the output buffer: the first read
    // underflows.
    setg(_m_pOutBuf + kBufSize, _m_pOutBuf + kBufSize, _m_pOutBuf + kBufSize);
    initStream(_m_zstream, _m_pInBuf, _m_pOutBuf);

    int first = _readByte();
    int second = first == 0x1F ? _readByte() : EOF;
    if (first != 0x1F || second != 0x8B) {
        // Not gzip: give back the bytes read for the test. The first fill
        // holds both (a source that yields fewer bytes than asked is
        // exhausted), so they are still in the input buffer.
        unsigned int back = (first != EOF ? 1u : 0u) + (second != EOF ? 1u : 0u);
        CV_ASSERT(_m_zstream.next_in - back >= reinterpret_cast<Bytef *>(_m_pInBuf));
        _m_zstream.next_in -= back;
        _m_zstream.avail_in += back;
        _m_bDecompressing = false;
        array.release();
        return;
    }

    auto need = [this]() {
        int b = _readByte();
        if (b == EOF)
            _failCut("the gzip header");
        return b;
    };
    const int method = need();
    if (method != 8)
        _fail("the gzip header at byte 2 of the file names the compression method " + std::to_string(method) +
              ", not deflate (8)");
    int flags = need();
    if (flags & kFlagsReserved)
        _fail("the gzip header at byte 3 of the file sets reserved flags");
    for (int i = 0; i < 6; ++i)
        need();
    if (flags & kFlagExtra) {
        int len = need();
        len |= need() << 8;
        while (len-- > 0)
            need();
    }
    if (flags & kFlagName)
        while (need() != 0) {
        }
    if (flags & kFlagComment)
        while (need() != 0) {
        }
    if (flags & kFlagHeaderCrc) {
        need();
        need();
    }

    int result = inflateInit2(&_m_zstream, -MAX_WBITS);
    if (result == Z_MEM_ERROR)
        throw TAllocationFailure("GzBuf", 384);
    CV_ASSERT(result == 0);
    _m_bInflaterOpen = true;
    array.release();
}

TGzInflateBuf::~TGzInflateBuf()
{
    if (_m_bInflaterOpen) {
        int result = inflateEnd(&_m_zstream);
        CV_ASSERT(result == 0);
    }
    delete[] _m_pInBuf;
}

// Refills the empty input buffer with up to 8192 bytes in one read; fewer
// means the source has no more.
void TGzInflateBuf::_fill()
{
    std::streamsize n = _m_pSrcBuf->sgetn(_m_pInBuf, kBufSize);
    if (n < static_cast<std::streamsize>(kBufSize))
        _m_bSrcExhausted = true;
    if (n < 0)
        n = 0;
    _m_srcFilled += n;
    _m_zstream.next_in = reinterpret_cast<Bytef *>(_m_pInBuf);
    _m_zstream.avail_in = static_cast<uInt>(n);
}

int TGzInflateBuf::_readByte()
{
    if (_m_zstream.avail_in == 0 && !_m_bSrcExhausted)
        _fill();
    if (_m_zstream.avail_in == 0)
        return EOF;
    --_m_zstream.avail_in;
    return *_m_zstream.next_in++;
}

// The 8 bytes after the compressed data: CRC-32 and length (modulo 2^32) of
// the uncompressed data, least significant byte first. A member whose
// trailer is missing or disagrees with what was decompressed is damaged.
void TGzInflateBuf::_checkTrailer()
{
    uint32_t crc = 0;
    uint32_t size = 0;
    for (int i = 0; i < 8; ++i) {
        int b = _readByte();
        if (b == EOF)
            _failCut("the gzip trailer");
        if (i < 4)
            crc |= static_cast<uint32_t>(b) << (8 * i);
        else
            size |= static_cast<uint32_t>(b) << (8 * (i - 4));
    }
    const long long trailer = getSourceOffset() - 8;
    if (crc != static_cast<uint32_t>(_m_crc))
        _fail("the check sum at byte " + std::to_string(trailer) + " of the file does not match the data");
    if (size != _m_size)
        _fail("the length at byte " + std::to_string(trailer + 4) + " of the file does not match the data");
}

void TGzInflateBuf::_fail(const std::string &message) const
{
    throw TDataError(message);
}

// The source has ended inside the named part of the member.
void TGzInflateBuf::_failCut(const char *part) const
{
    _fail("the file is cut short: it ends at byte " + std::to_string(getSourceOffset()) + ", inside " + part);
}

int TGzInflateBuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // After the member nothing more is delivered: what follows it (another
    // member, padding) is not part of the map.
    if (_m_bMemberEnded)
        return traits_type::eof();

    _m_zstream.next_out = reinterpret_cast<Bytef *>(_m_pOutBuf);
    _m_zstream.avail_out = kBufSize;
    while (_m_zstream.avail_out > 0) {
        if (_m_zstream.avail_in == 0 && !_m_bSrcExhausted)
            _fill();
        if (!_m_bDecompressing) {
            if (_m_zstream.avail_in == 0)
                break;
            unsigned int n = _m_zstream.avail_in < _m_zstream.avail_out ? _m_zstream.avail_in : _m_zstream.avail_out;
            std::memcpy(_m_zstream.next_out, _m_zstream.next_in, n);
            _m_zstream.next_in += n;
            _m_zstream.avail_in -= n;
            _m_zstream.next_out += n;
            _m_zstream.avail_out -= n;
            continue;
        }
        // With no input left, the inflater may still hold output that did
        // not fit last time; otherwise the file has ended before the
        // compressed data did. The consumer gets what was decompressed so
        // far, then the error: a file cut short is damaged.
        if (_m_zstream.avail_in == 0 && !_m_bOutputPending) {
            if (_m_zstream.next_out == reinterpret_cast<Bytef *>(_m_pOutBuf))
                _failCut("the compressed data");
            break;
        }
        Bytef *pBefore = _m_zstream.next_out;
        int result = inflate(&_m_zstream, Z_SYNC_FLUSH);
        unsigned int produced = static_cast<unsigned int>(_m_zstream.next_out - pBefore);
        if (produced > 0) {
            _m_crc = crc32(_m_crc, pBefore, produced);
            _m_size += produced;
        }
        _m_bOutputPending = _m_zstream.avail_out == 0;
        if (result == Z_OK)
            continue;
        if (result == Z_STREAM_END) {
            int endResult = inflateEnd(&_m_zstream);
            _m_bInflaterOpen = false;
            CV_ASSERT_TEXT(endResult == Z_OK, "result == 0");
            _m_bMemberEnded = true;
            _checkTrailer();
            break;
        }
        if (result == Z_MEM_ERROR)
            throw TAllocationFailure("GzBuf", 438);
        if (result == Z_BUF_ERROR && _m_zstream.avail_in == 0) {
            _m_bOutputPending = false; // nothing was held back after all
            continue;
        }
        _fail("the compressed data are damaged at byte " + std::to_string(getSourceOffset()) + " of the file" +
              (_m_zstream.msg != nullptr ? std::string(": ") + _m_zstream.msg : std::string()));
    }

    char *pEnd = reinterpret_cast<char *>(_m_zstream.next_out);
    setg(_m_pOutBuf, _m_pOutBuf, pEnd);
    if (pEnd == _m_pOutBuf)
        return traits_type::eof();
    return traits_type::to_int_type(*_m_pOutBuf);
}
