// Shell icons of items, looked up once per file type. Asking the shell for
// an item's own icon costs milliseconds a time under Wine; most items look
// like every other item of their type, so their type's icon is taken from a
// cache and only items that carry icons of their own (programs, shortcuts,
// icon files, customised folders) are asked for one by one.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "common/ShellItem.h"
#include "common/win/Handle.h"

namespace ordvale {

// The key of the icon an item shows: "<folder>", "<none>" (no extension) or
// its folded extension; empty when the item has an icon of its own and must
// be asked for by its path.
std::wstring IconTypeKey(const std::wstring& path);
// The same for an item refreshed before: a file's key comes from its name
// alone, without asking the file system again.
std::wstring IconTypeKey(const ShellItem& item);

// The shell's icon for the item's path (owned by the caller), or for its
// type when key is not empty.
HICON LoadShellIcon(const std::wstring& path, const std::wstring& key, bool small);

// Looks the icons up on a thread of its own, so that the window showing
// them never waits for the shell (the first icon of a run takes tens of
// milliseconds under Wine, and the worker's next message would wait as
// long).
class CTypeIcons {
public:
    explicit CTypeIcons(bool small) : small_(small) {}
    ~CTypeIcons();
    CTypeIcons(const CTypeIcons&) = delete;
    CTypeIcons& operator=(const CTypeIcons&) = delete;

    // Starts the thread: it has the shell make its image list of type icons
    // at once (the shell makes it on the first icon asked for, which takes a
    // good while), then looks up what it is asked for, posting `lookedUp` to
    // `window` after each. The thread ends before the cache does.
    void Start(HWND window, UINT lookedUp);

    // The icon for the item. A type icon belongs to the cache; an item's own
    // icon is handed over in *own, which the caller keeps while it shows it.
    // When it is not known yet, nullptr with *pending set: the thread looks
    // it up, and asked again after `lookedUp` this gives it. Only the item
    // asked for last is looked up; without the thread, the shell is asked
    // at once.
    HICON IconFor(const std::wstring& path, win::UniqueIcon* own, bool* pending);

private:
    void LookUp();

    bool small_;
    HWND window_ = nullptr;
    UINT lookedUp_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // All below are guarded by mutex_.
    bool stopping_ = false;
    bool asked_ = false;
    std::wstring askedPath_, askedKey_;
    std::unordered_map<std::wstring, win::UniqueIcon> byType_;
    // The own icon of the item looked up last, until it is taken.
    bool ownReady_ = false;
    std::wstring ownPath_;
    win::UniqueIcon ownIcon_;
};

}  // namespace ordvale
