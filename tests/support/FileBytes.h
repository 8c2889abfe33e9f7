#ifndef CV_TESTS_SUPPORT_FILEBYTES_H
#define CV_TESTS_SUPPORT_FILEBYTES_H

// Test helpers (header only): a whole file's bytes, and a file written with
// exactly the given bytes.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string readFileBytes(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFileBytes(const std::filesystem::path &p, const std::string &data)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

#endif
