// A test fixture that runs each test in a new folder under the temporary
// directory, named after the prefix, the process and the test, and removed
// afterwards. Usable by every folder's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace kit::test {

class TempFolderFixture : public ::testing::Test {
protected:
    explicit TempFolderFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    std::string prefix_;
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

}  // namespace kit::test
