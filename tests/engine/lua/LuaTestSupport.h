#pragma once
// Helpers of the Lua host tests: a session that closes the state before
// the harness counts live objects, reads of Lua globals, a temporary folder
// and a zip writer (minizip) that can also write damaged entries.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "lua/LuaEngine.h"

namespace lua_test {

// Declare after the Harness: the state closes first, then the harness checks.
class LuaSession {
public:
    LuaSession() : m_engine(eng::LuaEngine::getInstance()) {}
    ~LuaSession() { eng::LuaEngine::shutdown(); }
    LuaSession(const LuaSession&) = delete;
    LuaSession& operator=(const LuaSession&) = delete;

    eng::LuaEngine* operator->() const { return m_engine; }
    eng::LuaEngine* engine() const { return m_engine; }
    lua_State* L() const { return m_engine->getLuaState(); }

    // Runs `code`, failing the test when it does not run.
    void run(const std::string& code) const { ASSERT_TRUE(m_engine->executeString(code)) << code; }

    // tostring() of a Lua expression, read through a global.
    std::string eval(const std::string& expression) const {
        if (!m_engine->executeString("__eval = tostring(" + expression + ")")) return "<error>";
        lua_State* L = this->L();
        lua_getglobal(L, "__eval");
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
        return value;
    }

    // A handler reference to the global function `name`.
    int handlerFor(const std::string& name) const {
        lua_State* L = this->L();
        lua_getglobal(L, name.c_str());
        int handler = m_engine->retainHandler(L, -1);
        lua_pop(L, 1);
        return handler;
    }

private:
    eng::LuaEngine* m_engine;
};

// The shared temporary folder, with a writer of files inside it.
class TempFolder : public testing_support::TempDir {
public:
    // Writes `data` to `name` inside the folder (sub-folders are made); the full path.
    std::string write(const std::string& name, const std::string& data) const {
        std::string full = file(name);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
        std::ofstream out(full, std::ios::binary);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        return full;
    }
};

using testing_support::readFile;

struct ZipFixtureEntry {
    std::string name;
    std::string data;
    // Stored with a CRC that does not match the data.
    bool badCrc = false;
};

// Writes an archive with minizip; entries are deflated unless badCrc (stored raw).
inline bool writeZip(const std::string& path, const std::vector<ZipFixtureEntry>& entries) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (const ZipFixtureEntry& e : entries) {
        zip_fileinfo info{};
        uInt size = static_cast<uInt>(e.data.size());
        if (e.badCrc) {
            ok = ok && zipOpenNewFileInZip2(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0,
                                            /*raw=*/1) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, e.data.data(), size) == ZIP_OK;
            uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), size) ^ 0x5a5a5a5au;
            ok = ok && zipCloseFileInZipRaw(zip, size, crc) == ZIP_OK;
        } else {
            ok = ok && zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
            if (size > 0) ok = ok && zipWriteInFileInZip(zip, e.data.data(), size) == ZIP_OK;
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Lua 5.1 bytecode of `source`: compiled by Debian's luac5.1 when it runs,
// else by string.dump in a state of our own (the same format).
inline std::string compileToBytecode(const std::string& source, const TempFolder& folder) {
    std::string in = folder.write("bytecode-source.lua", source);
    std::string out = folder.file("bytecode.luac");
    std::string command = "luac5.1 -o '" + out + "' '" + in + "' 2>/dev/null";
    if (std::system(command.c_str()) == 0) {
        std::string bytecode = readFile(out);
        if (!bytecode.empty()) return bytecode;
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::string bytecode;
    if (luaL_loadbuffer(L, source.data(), source.size(), "=bytecode") == 0) {
        lua_getglobal(L, "string");
        lua_getfield(L, -1, "dump");
        lua_pushvalue(L, -3);
        if (lua_pcall(L, 1, 1, 0) == 0) {
            std::size_t n = 0;
            const char* dumped = lua_tolstring(L, -1, &n);
            if (dumped != nullptr) bytecode.assign(dumped, n);
        }
    }
    lua_close(L);
    return bytecode;
}

}  // namespace lua_test
