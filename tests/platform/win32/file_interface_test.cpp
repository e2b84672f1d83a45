/*
 * Tests the Win32 file interface against the running test program itself. SetUp names the
 * application, binds the interface to the program's own module and registers its string-named
 * resources, so every test starts with the same resources registered. The helpers write through
 * OpenFile, Write and CloseFile, and read back by mapping and then unmapping, so a read leaves the
 * mapped-view count as it was. The tests cover mapping resources without a disk file, falling back
 * to disk for other names and categories, rename, the roaming private folder, the range of
 * categories, empty files and mapping from two threads. Each test that writes removes its
 * category's folder at the end, so a later run finds no leftover files.
 */
#include <windows.h>
#include <shlobj.h>
#undef CreateDirectory

#include "platform/win32/file_interface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/data.h"
#include "foundation/file.h"
#include "foundation/path.h"
#include "tests/support/fake_configuration.h"

namespace Vorn {
namespace {

// The bytes of the test program's APP_TEST.VORNPKG resource (resource_payload.bin).
std::vector<UInt8> PayloadBytes()
{
    // Byte i is the low eight bits of i * 7 + 3: byte 0 is 3 and byte 40 is 283, stored as 27. The
    // 300 must match the size the two-thread test expects for this resource.
    std::vector<UInt8> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = UInt8(i * 7 + 3);
    return bytes;
}

std::string ToText(const void* data, UInt32 size)
{
    // The size is passed explicitly, so embedded zero bytes are kept and compared, as in the
    // private-folder payload.
    return std::string(static_cast<const char*>(data), size);
}

class Win32FileInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name picks the per-application folder under roaming app data, which the
        // private-folder test checks.
        mConfiguration.SetApplicationName("VornFileInterfaceTest");
        // A null module name gives the handle of the running test executable, whose resources
        // RegisterResources walks.
        mFiles.Init(&mConfiguration, GetModuleHandleA(nullptr));
        // A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(mFiles.RegisterResources());
    }

    // Writes bytes through the interface, creating the folders, as the game writes its player data.
    void Write(const String& path, Enums::FileCategory category, const std::string& bytes)
    {
        IFile* file = nullptr;
        // The ASSERT returns only from this helper, so the calling test goes on after a failed
        // open.
        ASSERT_TRUE(mFiles.OpenFile(path, category, Enums::FileAccessMode::WRITE_ONLY, true, file));
        EXPECT_EQ(file->Write(bytes.data(), UInt32(bytes.size())), bytes.size());
        EXPECT_TRUE(mFiles.CloseFile(file));
    }

    std::string MapAndRead(const String& path, Enums::FileCategory category)
    {
        const void* data = nullptr;
        UInt32 size = 0;
        // The marker string keeps a failed map apart from an empty file, which reads as "".
        if (!mFiles.MapFile(path, category, data, size))
            return "<not mapped>";
        const std::string bytes = ToText(data, size);
        // Unmapping before returning is what lets the tests expect zero mapped views afterwards.
        EXPECT_TRUE(mFiles.UnmapFile(data));
        return bytes;
    }

    // Removes a folder given in the engine's form.
    static void RemoveFolder(const String& folder)
    {
        std::error_code error;
        // The error_code overload keeps a missing folder from throwing.
        std::filesystem::remove_all(std::filesystem::path(folder.GetText()), error);
    }

    Testing::FakeConfiguration mConfiguration;
    Win32::FileInterface mFiles;
};

TEST_F(Win32FileInterfaceTest, StringNamedResourcesRegisterInLowerCaseAndNumberedOnesNot)
{
    // Only the two string-named resources count. The numbered resource is found neither by its
    // number nor in the "#" form.
    EXPECT_EQ(mFiles.GetNumberOfResources(), 2u);
    EXPECT_TRUE(mFiles.IsResourceRegistered("app_test.vornpkg"));
    EXPECT_TRUE(mFiles.IsResourceRegistered("skarvellevels.vorn"));
    EXPECT_FALSE(mFiles.IsResourceRegistered("7"));
    EXPECT_FALSE(mFiles.IsResourceRegistered("#7"));
}

TEST_F(Win32FileInterfaceTest, RegisteredResourceMapsItsExactBytesWithoutAFile)
{
    const std::vector<UInt8> expected = PayloadBytes();
    // A registered resource is not a file, so FileExists looks only on disk and finds nothing.
    EXPECT_FALSE(mFiles.FileExists("APP_TEST.VORNPKG", Enums::FileCategory::RESOURCE));

    const void* data = nullptr;
    UInt32 size = 0;
    // The upper-case name maps even though registration stored it in lower case.
    ASSERT_TRUE(mFiles.MapFile("APP_TEST.VORNPKG", Enums::FileCategory::RESOURCE, data, size));
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(std::memcmp(data, expected.data(), size), 0);
    EXPECT_EQ(mFiles.GetNumberOfMappedViews(), 1u);
    EXPECT_TRUE(mFiles.UnmapFile(data));
    // A view unmaps only once: the second call on the same pointer fails and the count stays at
    // zero.
    EXPECT_FALSE(mFiles.UnmapFile(data));
    EXPECT_EQ(mFiles.GetNumberOfMappedViews(), 0u);

    // Through the portable load and unload, as the resource collection reads packages.
    ConstData view;
    ASSERT_TRUE(mFiles.LoadFile("skarvellevels.vorn", Enums::FileCategory::RESOURCE, &view));
    EXPECT_EQ(ToText(view.GetData(), view.GetSize()), "DREL");
    EXPECT_TRUE(mFiles.UnloadFile(&view));
    // A null pointer is never a mapped view.
    EXPECT_FALSE(mFiles.UnmapFile(nullptr));
}

TEST_F(Win32FileInterfaceTest, OtherCategoriesAndUnknownNamesLookOnDisk)
{
    // The resource's name in another category is a file, and there is none.
    EXPECT_EQ(MapAndRead("APP_TEST.VORNPKG", Enums::FileCategory::TEMPORARY), "<not mapped>");
    Write("APP_TEST.VORNPKG", Enums::FileCategory::TEMPORARY, "from disk");
    EXPECT_EQ(MapAndRead("APP_TEST.VORNPKG", Enums::FileCategory::TEMPORARY), "from disk");

    // An unregistered RESOURCE name is a file in the Resources folder beside the program.
    String resources;
    ASSERT_TRUE(mFiles.GetBasePath(Enums::FileCategory::RESOURCE, resources));
    String application;
    ASSERT_TRUE(mFiles.GetBasePath(Enums::FileCategory::APPLICATION, application));
    // RESOURCE's base folder is APPLICATION's folder with "Resources" joined on.
    EXPECT_EQ(resources, Util::JoinPaths(application, "Resources"));
    EXPECT_EQ(MapAndRead("vorn_unregistered.bin", Enums::FileCategory::RESOURCE), "<not mapped>");
    // Writing with folder creation makes the Resources folder beside the program. Only the file is
    // removed at the end.
    Write("vorn_unregistered.bin", Enums::FileCategory::RESOURCE, "loose file");
    EXPECT_TRUE(mFiles.FileExists("vorn_unregistered.bin", Enums::FileCategory::RESOURCE));
    EXPECT_EQ(MapAndRead("vorn_unregistered.bin", Enums::FileCategory::RESOURCE), "loose file");
    EXPECT_EQ(mFiles.GetNumberOfMappedViews(), 0u);

    std::filesystem::remove(std::filesystem::path(Util::JoinPaths(resources, "vorn_unregistered.bin").GetText()));
    String temporary;
    ASSERT_TRUE(mFiles.GetBasePath(Enums::FileCategory::TEMPORARY, temporary));
    RemoveFolder(temporary);
}

// The player data's replace step: the renamed file takes the target's place whole; a missing file,
// or a target held mapped, fails with both files as they were.
TEST_F(Win32FileInterfaceTest, RenameReplacesTheTargetOrChangesNothing)
{
    const Enums::FileCategory category = Enums::FileCategory::TEMPORARY;
    Write("vorn_data.bin", category, "old bytes");
    Write("vorn_data.bin.new", category, "new bytes");
    // Renaming onto an existing target replaces it.
    ASSERT_TRUE(mFiles.RenameFile("vorn_data.bin.new", "vorn_data.bin", category));
    EXPECT_EQ(MapAndRead("vorn_data.bin", category), "new bytes");
    EXPECT_FALSE(mFiles.FileExists("vorn_data.bin.new", category));

    // The source is gone after the first rename, so this one fails and leaves the target as it
    // was.
    EXPECT_FALSE(mFiles.RenameFile("vorn_data.bin.new", "vorn_data.bin", category));
    EXPECT_EQ(MapAndRead("vorn_data.bin", category), "new bytes");

    Write("vorn_data.bin.new", category, "newer");
    const void* data = nullptr;
    UInt32 size = 0;
    // Holding the target mapped makes the rename at the next line fail.
    ASSERT_TRUE(mFiles.MapFile("vorn_data.bin", category, data, size));
    EXPECT_FALSE(mFiles.RenameFile("vorn_data.bin.new", "vorn_data.bin", category));
    // The view must go before the reads below, which check that both files kept their bytes.
    EXPECT_TRUE(mFiles.UnmapFile(data));
    EXPECT_EQ(MapAndRead("vorn_data.bin", category), "new bytes");
    EXPECT_EQ(MapAndRead("vorn_data.bin.new", category), "newer");

    String temporary;
    ASSERT_TRUE(mFiles.GetBasePath(category, temporary));
    RemoveFolder(temporary);
}

TEST_F(Win32FileInterfaceTest, PrivateFolderIsTheApplicationsRoamingAppDataFolder)
{
    char roaming[MAX_PATH] = {};
    // The system returns the roaming folder with backslashes. The interface reports forward
    // slashes, which the next lines check.
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming), S_OK);
    String folder;
    ASSERT_TRUE(mFiles.GetBasePath(Enums::FileCategory::PRIVATE, folder));
    EXPECT_STREQ(folder.GetText(), Util::JoinPaths(Util::ConvertBackslashes(roaming), "VornFileInterfaceTest").GetText());
    EXPECT_LT(folder.Find('\\'), 0);

    // The six-byte string keeps its embedded zero. Writing creates the "profiles" subfolder, which
    // the checks below then tell apart from the file inside it.
    Write("profiles/player.dat", Enums::FileCategory::PRIVATE, std::string("DRPD\0\x01", 6));
    EXPECT_TRUE(mFiles.DirectoryExists("profiles", Enums::FileCategory::PRIVATE));
    EXPECT_FALSE(mFiles.FileExists("profiles", Enums::FileCategory::PRIVATE));
    EXPECT_TRUE(mFiles.FileExists("profiles/player.dat", Enums::FileCategory::PRIVATE));
    EXPECT_FALSE(mFiles.DirectoryExists("profiles/player.dat", Enums::FileCategory::PRIVATE));
    EXPECT_EQ(MapAndRead("profiles/player.dat", Enums::FileCategory::PRIVATE), std::string("DRPD\0\x01", 6));
    // Creating a folder that is there already succeeds.
    EXPECT_TRUE(mFiles.CreateDirectory(Util::JoinPaths(folder, "profiles")));
    // This removes the whole application folder, the profiles with it.
    RemoveFolder(folder);

    // Without an application name the folders are the user's own.
    mConfiguration.SetApplicationName("");
    // GetBasePath overwrites the string left from the first half of the test.
    ASSERT_TRUE(mFiles.GetBasePath(Enums::FileCategory::PRIVATE, folder));
    EXPECT_STREQ(folder.GetText(), Util::ConvertBackslashes(roaming).GetText());
}

TEST_F(Win32FileInterfaceTest, EveryCategoryInTheTableHasAFolderAndOthersNone)
{
    // Categories 0 through 7 all have folders, given with forward slashes only.
    for (UInt32 category = 0; category <= 7; ++category) {
        String folder;
        EXPECT_TRUE(mFiles.GetBasePath(Enums::FileCategory(category), folder)) << category;
        EXPECT_FALSE(folder.IsEmpty()) << category;
        EXPECT_LT(folder.Find('\\'), 0) << category;
    }
    // The "stale" preset shows that a failed lookup empties its output.
    String folder = "stale";
    EXPECT_FALSE(mFiles.GetBasePath(Enums::FileCategory(8), folder));
    EXPECT_TRUE(folder.IsEmpty());
    // An unknown category also fails FileExists and MapFile, rather than naming some folder.
    EXPECT_FALSE(mFiles.FileExists("x", Enums::FileCategory(8)));
    const void* data = nullptr;
    UInt32 size = 0;
    EXPECT_FALSE(mFiles.MapFile("x", Enums::FileCategory(8), data, size));
}

// The system maps no empty file: an empty file reads as no bytes, each view on its own, through
// MapFile as through LoadFile, and gives its view back.
TEST_F(Win32FileInterfaceTest, AnEmptyFileReadsAsNoBytes)
{
    Write("empty.vorn", Enums::FileCategory::PRIVATE, "");
    const void* first = nullptr;
    const void* second = nullptr;
    // Size starts at 1 so the check below proves MapFile writes the zero.
    UInt32 size = 1;
    ASSERT_TRUE(mFiles.MapFile("empty.vorn", Enums::FileCategory::PRIVATE, first, size));
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(mFiles.MapFile("empty.vorn", Enums::FileCategory::PRIVATE, second, size));
    // Each empty view gets its own pointer, so each can be given back on its own.
    EXPECT_NE(first, second);
    EXPECT_EQ(mFiles.GetNumberOfMappedViews(), 2u);
    EXPECT_TRUE(mFiles.UnmapFile(first));
    // Unmapping the first view twice fails while the second view stays valid.
    EXPECT_FALSE(mFiles.UnmapFile(first));
    EXPECT_TRUE(mFiles.UnmapFile(second));

    ConstData view;
    ASSERT_TRUE(mFiles.LoadFile("empty.vorn", Enums::FileCategory::PRIVATE, &view));
    EXPECT_EQ(view.GetSize(), 0u);
    EXPECT_TRUE(mFiles.UnloadFile(&view));
    EXPECT_EQ(mFiles.GetNumberOfMappedViews(), 0u);
    String folder;
    ASSERT_TRUE(mFiles.GetBasePath(Enums::FileCategory::PRIVATE, folder));
    RemoveFolder(folder);
}

TEST_F(Win32FileInterfaceTest, TwoThreadsMapAndUnmapAtOnce)
{
    // "shared bytes" is 12 characters, the size the second thread expects.
    Write("shared.bin", Enums::FileCategory::TEMPORARY, "shared bytes");
    std::atomic<int> failures{0};
    // Each thread runs 200 map and unmap cycles. Both threads add to the atomic failure count.
    auto work = [&](const char* path, Enums::FileCategory category, UInt32 expectedSize) {
        for (int i = 0; i < 200; ++i) {
            const void* data = nullptr;
            UInt32 size = 0;
            if (!mFiles.MapFile(path, category, data, size) || size != expectedSize || !mFiles.UnmapFile(data))
                ++failures;
        }
    };
    // One thread maps the registered resource and the other a disk file, so both kinds of view are
    // tracked at once.
    std::thread loader(work, "APP_TEST.VORNPKG", Enums::FileCategory::RESOURCE, 300u);
    std::thread logic(work, "shared.bin", Enums::FileCategory::TEMPORARY, 12u);
    loader.join();
    logic.join();
    EXPECT_EQ(failures.load(), 0);
    // After both threads join, every view they made is unmapped.
    EXPECT_EQ(mFiles.GetNumberOfMappedViews(), 0u);
    String temporary;
    ASSERT_TRUE(mFiles.GetBasePath(Enums::FileCategory::TEMPORARY, temporary));
    RemoveFolder(temporary);
}

} // namespace
} // namespace Vorn
