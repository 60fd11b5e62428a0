#pragma once
// The one place where the Windows paths the system names map to local folders.
//
//   "C:\Arquivos de programas\Brixel\..."  -> installDir()/...   (any letter case)
//   "X:\a\b"                                -> dataRoot()/X/a/b
//   "\\tsClient\C\a"                        -> dataRoot()/tsclient/C/a
//   "\\server\share\a"                      -> dataRoot()/unc/server/share/a
//   "a\b" (relative)                        -> programDir()/a/b  (the program runs there)
//   "/already/local"                        -> unchanged
//
// Windows names are case-insensitive, so every component below the mapped root resolves
// against the entries already on disk ("EMPRESA1" finds "Empresa1"); missing components keep
// their spelling. "." and ".." are folded and stop at the mapped root, as on a Windows drive.
#include <QString>
#include <optional>

namespace plexon::os {

// Folders of one installation. An empty field takes its default: home from PLEXON_HOME
// (else $HOME/.local/share/plexon), the others from their variable or below home.
struct PathSettings {
    QString home{};        // PLEXON_HOME
    QString installDir{};  // PLEXON_INSTALL_DIR, default <home>/Brixel
    QString dataRoot{};    // PLEXON_DATA_ROOT, default <home>/dados
    QString programDir{};  // PLEXON_PROGRAM_DIR, default <home>/programa
    QString aliasPath{};   // PLEXON_ALIAS_PATH, default "C:\Brixel\" (path of the alias Brixel)
};

class Paths {
public:
    // The Windows form of the install folder, with its trailing separator.
    static QString windowsInstallDir();

    // Replaces the settings (empty fields from the environment or defaults) and returns the
    // previous ones, so a test can put them back.
    static PathSettings configure(const PathSettings& settings);
    // Back to the environment and defaults.
    static void resetToEnvironment();
    static PathSettings settings();

    static QString installDir();
    static QString dataRoot();
    static QString programDir();
    static QString aliasPath();
    // The drive of the alias path, its first three characters ("C:\").
    static QString aliasDrive();

    // Local path of a Windows or local path (see above); empty for empty input.
    static QString localPath(const QString& windowsOrLocalPath);
    // A file or folder in the program folder / install folder ("Login.ini", "ini\x.ini").
    static QString programFile(const QString& name);
    static QString installFile(const QString& name);
    // An absolute local path as it is spelled on disk: each component that is missing as written
    // but present in another letter case takes the spelling found (names resolve without regard
    // to letter case); the rest as written.
    static QString existingSpelling(const QString& absolutePath);
    // Creates the folder (Windows or local path) with its parents; true when it exists.
    static bool ensureDir(const QString& path);
    // Whether this user can make files in the folder (a local path): a file is made there and
    // removed again. A folder still to be made counts as the first folder above it that exists;
    // a path through a file cannot be written.
    static bool canWriteIn(const QString& folder);
    // Whether this user may write an existing file, as opening it for writing would find (its
    // permissions, its owner, a read-only disk); false for a file that is not there.
    static bool canWriteFile(const QString& file);

    // A single file or folder name taken from data: not empty, not "." or "..", no separator,
    // drive colon or control character.
    static bool isSafeChildName(const QString& name);
    // folder + relativeName (components separated by "\" or "/") when every component is a
    // safe name; nothing for absolute names, drive names, ".." or empty components.
    // Components resolve case-insensitively like localPath.
    static std::optional<QString> childPath(const QString& folder, const QString& relativeName);
};

// Sets the folders for the lifetime of the object and puts the previous ones back.
class ScopedPaths {
public:
    explicit ScopedPaths(const PathSettings& settings) : previous_(Paths::configure(settings)) {}
    ~ScopedPaths() { Paths::configure(previous_); }
    ScopedPaths(const ScopedPaths&) = delete;
    ScopedPaths& operator=(const ScopedPaths&) = delete;

private:
    PathSettings previous_;
};

}  // namespace plexon::os
