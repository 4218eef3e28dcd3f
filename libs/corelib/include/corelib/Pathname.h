// Path texts as the modules handle them: parts of a file name, existence
// checks, and the reversible transformation of any name (a device, a result)
// into a name that is safe as a single file or folder name.
#pragma once

#include <string>

class Pathname {
public:
    static bool exists(const std::string& path);
    static bool isFile(const std::string& path);
    static bool isDir(const std::string& path);

    // "/a/b/core-1.cfg.xml": file "core-1.cfg.xml", fileHead and fileBase
    // "core-1.cfg", fileExt ".xml", dir "/a/b/", dirComp "/a/b".
    static std::string file(const std::string& path);
    static std::string fileHead(const std::string& path);
    static std::string fileBase(const std::string& path) { return fileHead(path); }
    static std::string fileExt(const std::string& path);
    static std::string dir(const std::string& path);
    static std::string dirComp(const std::string& path);

    // Characters a file name cannot hold ("/", "\\", ":", "*", "?", "\"", "<",
    // ">", "|", control characters) and "%" become "%XX"; names "." and ".."
    // are escaped too. transFromFileName reverses it exactly.
    static std::string transToFileName(const std::string& name);
    static std::string transFromFileName(const std::string& fileName);

    // Folders are created with all their parents; true when it exists after.
    static bool mkdirHier(const std::string& path);
    // A folder is removed only with recursive set (then with its content).
    static bool removeFile(const std::string& path, bool recursive = false);
    // Copies a file, or a folder with recursive set; an existing target is
    // replaced only with overwrite set.
    static bool copyFile(const std::string& from, const std::string& to, bool recursive = false,
                         bool overwrite = false);
};
