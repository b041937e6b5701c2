// A test's drive C: a temporary folder holding a copy of the project's template Windows
// directory, mapped as the session's drive C with C:\WINDOWS as the Windows directory.
// Everything the session holds is put back when the test ends.
#pragma once

#include "platform/kernel/DriveTable.h"
#include "platform/kernel/ProfileStore.h"
#include "platform/kernel/WindowsDirectory.h"
#include "settings/ProfileFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace velmora::testing {

class TemplateDrive : public ::testing::Test {
protected:
    static constexpr const char* TemplateFiles[] = {"WIN.INI", "SYSTEM.INI", "PROGMAN.INI"};

    void SetUp() override
    {
        for (const char* name : TemplateFiles)
            temp_.Write(std::filesystem::path("drive_c/WINDOWS") / name,
                        SourceFile(std::filesystem::path("resources/drive_c/WINDOWS") / name));
        SessionDrives().Set('C', temp_ / "drive_c");
        SetWindowsDirectory("C:\\WINDOWS");
    }

    void TearDown() override
    {
        ReleaseProfileFiles();
        SessionDrives().Clear();
        SetWindowsDirectory("C:\\WINDOWS");
        ProfileStore::Session().Forget();
    }

    std::filesystem::path Windows(const std::string& name) const { return temp_ / "drive_c/WINDOWS" / name; }
    std::string ReadWindows(const std::string& name) const { return TempFolder::Read(Windows(name)); }

    TempFolder temp_;
};

} // namespace velmora::testing
