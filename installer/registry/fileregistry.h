#pragma once

#include "memoryregistry.h"

namespace Tavlon {

// This platform's registry: two read-only text files in the XDG configuration
// locations, one for the machine's keys and one for the user's. Each file
// holds the keys of its own root only; a section naming the other root is
// ignored, so the user's file cannot define machine keys.
//
// The format follows registry export files:
//     ; comment
//     [Software\MozillaPlugins\@example.com/Player]
//     "Path"="/opt/player/npswf32.dll"
//     @="the key's default value"
//     "Count"=dword:0000000a
//     "Data"=hex:01,ff
class FileRegistry : public Registry
{
public:
    // Reads the files at machineFilePath() and userFilePath().
    FileRegistry();
    // Reads the given files; an empty or missing file gives an empty root.
    FileRegistry(const QString &machineFile, const QString &userFile);
    ~FileRegistry() override;

    // The first "tavlon/registry.reg" found in the XDG configuration
    // directories ($XDG_CONFIG_DIRS, /etc/xdg by default), or the path in the
    // first of them when none exists.
    static QString machineFilePath();
    // "tavlon/registry.reg" in the user's configuration directory
    // ($XDG_CONFIG_HOME, ~/.config by default).
    static QString userFilePath();

    bool hasKey(Root root, const QString &path) const override;
    QStringList subKeys(Root root, const QString &path) const override;
    QVariant value(Root root, const QString &path, const QString &name) const override;

private:
    void readFile(Root root, const QString &fileName);

    MemoryRegistry m_keys;
};

} // namespace Tavlon
