#pragma once
// The files the demo lobby serves, made when it starts: one small art archive per machine (a folder
// named after the machine, its version file and a few tiny files), the script machine's archive and
// the advert pictures.
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct ArchiveEntry {
    std::string name;  // a name ending in "/" is a folder
    std::string data;
};

// A zip archive of the entries (deflated), or empty text when it could not be made.
std::string makeZip(const std::vector<ArchiveEntry>& entries);

// A machine's art archive: "<name>/", "<name>/<version>", every one of `files` (what the lobby looks
// for before it opens the machine), its symbol tiles and a few tiny files.
std::string machineArchive(const std::string& name, int version, const std::vector<std::string>& files = {});
// A script machine's archive: "<name>lua/", its version file, a script, its lobby icon and its
// code "<name>lua/<name>.zip", whose one chunk "<name>.lua" is `code`.
std::string scriptMachineArchive(const std::string& name, int version, const std::string& code);

// A real PNG of one colour.
std::string tinyPng(int width, int height, unsigned char r, unsigned char g, unsigned char b);

}  // namespace demo
