#include "support/MapFileStarts.h"

#include "support/TestObjectFactory.h"

#include "GzBuf.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

std::string gzipBytes(const std::string &data)
{
    std::stringbuf out;
    {
        TGzDeflateBuf gz(&out);
        gz.sputn(data.data(), static_cast<std::streamsize>(data.size()));
        EXPECT_TRUE(gz.finish());
    }
    return out.str();
}

std::vector<TRefusedMapFile> refusedMapFiles()
{
    const std::string text = "Notes for the next map: the keep of Aldreth by the river, two mines north.\n";
    // What follows the version does not matter: the start refuses the file.
    const std::string rest = zeros(64, 7);
    std::mt19937 random(35);
    std::string noise(4096, '\0');
    for (char &c : noise)
        c = static_cast<char>(random() & 0xff);
    return {
        {"a text file", text, true, 0},
        {"a gzip'd text file", gzipBytes(text), true, 0},
        {"random bytes", noise, true, 0},
        {"an empty file", "", true, 0},
        {"an empty gzip member", gzipBytes(""), true, 0},
        {"fewer bytes than a version", std::string("\x0e\x00", 2), true, 0},
        {"a negative number", gzipBytes(int32(-1) + rest), true, 0},
        {"the first number above the versions' room", gzipBytes(int32(256) + rest), true, 0},
        {"version 13", gzipBytes(int32(13) + rest), false, 13},
        {"version 0, uncompressed", int32(0) + rest, false, 0},
        {"version 15, a newer map", gzipBytes(int32(15) + rest), false, 15},
        {"the highest version the format has room for", int32(255) + rest, false, 255},
    };
}
