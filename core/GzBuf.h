#ifndef CV_CORE_GZBUF_H
#define CV_CORE_GZBUF_H

// Stream buffers between a file buffer and the record streams: the writer
// turns the bytes put into it into one gzip member (RFC 1952) on its
// destination; the reader turns a gzip member read from its source back into
// bytes, and passes a source that does not start like gzip through
// unchanged, so that uncompressed map files open too.
//
// zlib does the raw deflate and inflate and the CRC-32; the gzip header and
// trailer are written and parsed here. All data pass through two 8192-byte
// buffers carved from one allocation, so the file buffer beneath sees large
// reads and writes while the record streams above work in the get and put
// areas.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <streambuf>
#include <string>

class TGzDeflateBuf : public std::streambuf {
public:
    // level and strategy are zlib's (-1: default level, 0: default
    // strategy). The gzip header goes to the destination at once.
    explicit TGzDeflateBuf(std::streambuf *pDestBuf, int level = -1, int strategy = 0);

    // Finishes the member if finish() was not called (without reporting
    // anything: call finish() to learn whether the member was completed).
    // Never throws.
    ~TGzDeflateBuf() override;

    // Writes the end of the member: the last compressed data, then the
    // trailer (CRC-32 and length of the data), and flushes the destination.
    // Returns false when any write to the destination since construction
    // failed, so a save onto a full disk is noticed. Nothing may be written
    // after it; a second call only repeats the answer.
    [[nodiscard]] bool finish();

    TGzDeflateBuf(const TGzDeflateBuf &) = delete;
    TGzDeflateBuf &operator=(const TGzDeflateBuf &) = delete;

protected:
    int overflow(int c) override;
    int sync() override;

private:
    bool _writeOut();
    bool _deflatePutArea(int flush);

    std::streambuf *_m_pDestBuf;
    z_stream _m_zstream;
    char *_m_pInBuf;
    char *_m_pOutBuf;
    uLong _m_crc;
    uint32_t _m_size;
    bool _m_bDeflaterOpen;
    bool _m_bFinished;
    bool _m_bFailed;
};

class TGzInflateBuf : public std::streambuf {
public:
    // A damaged gzip stream: a cut or invalid header, damaged deflate data,
    // a file that ends before its compressed data do, or a trailer that is
    // missing or does not match the data. The message names the problem and
    // the byte of the file where it was found.
    class TDataError : public std::runtime_error {
    public:
        TDataError() : std::runtime_error("the gzip data are damaged") {}
        explicit TDataError(const std::string &message) : std::runtime_error(message) {}
    };

    // Reads and checks the gzip header, or chooses pass-through mode when
    // the source does not begin with the two gzip identification bytes.
    explicit TGzInflateBuf(std::streambuf *pSrcBuf);
    ~TGzInflateBuf() override;

    // True when the source began like gzip and is being decompressed.
    bool getBDecompressing() const { return _m_bDecompressing; }
    // Bytes of the source taken so far (the position in the file).
    long long getSourceOffset() const { return _m_srcFilled - static_cast<long long>(_m_zstream.avail_in); }

    TGzInflateBuf(const TGzInflateBuf &) = delete;
    TGzInflateBuf &operator=(const TGzInflateBuf &) = delete;

protected:
    int underflow() override;

private:
    void _fill();
    int _readByte();
    void _checkTrailer();
    [[noreturn]] void _fail(const std::string &message) const;
    [[noreturn]] void _failCut(const char *part) const;

    std::streambuf *_m_pSrcBuf;
    z_stream _m_zstream;
    char *_m_pInBuf;
    char *_m_pOutBuf;
    bool _m_bDecompressing;
    bool _m_bSrcExhausted;
    bool _m_bInflaterOpen;
    bool _m_bMemberEnded;
    bool _m_bOutputPending;
    uLong _m_crc;
    uint32_t _m_size;
    long long _m_srcFilled;
};

#endif
