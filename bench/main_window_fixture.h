#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QSize>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/dat_writer.h"
#include "archive/form2.h"
#include "module1.h"
#include "shared/message_sink.h"
#include "shell/form1.h"
#include "shell/user_choices.h"

namespace quilmark {

// A message ends the benchmark, as it means the job did not run as timed, unless the job ends with
// one: then the last is kept.
class SilentMessages : public MessageSink {
public:
    void ShowMessage(const std::string& text) override {
        if (!Expected) throw std::runtime_error(text);
        Last = text;
    }
    bool Expected = false;
    std::string Last;
};

// The benchmarks choose no file and answer every question No; a folder only when given one.
class NoChoices : public gui::UserChoices {
public:
    std::vector<std::string> ChooseFilesToOpen(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseArchiveToOpen(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseFileToSave(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChoosePngToSave(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return Folder; }
    std::optional<ColourValue> ChooseColour(const std::string&, ColourValue) override { return {}; }
    std::optional<std::string> ChooseManifestToOpen(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseSpriteFileToSave(const std::string&, const std::string&) override { return {}; }
    std::optional<gui::ImportChoice> ChooseImportOptions(const gui::ImportChoice&) override { return {}; }
    bool Confirm(const std::string&) override { return false; }

    std::optional<std::string> Folder;
};

// The main window over an archive of these members, written into a folder of its own under the
// temporary folder; shown at the given size and at rest, with list line 0 current.
struct MainWindowFixture {
    std::filesystem::path Folder;
    Module1 State;
    SilentMessages Messages;
    NoChoices Choices;
    gui::Form1 Form;
    std::string ArchivePath;

    MainWindowFixture(const std::string& folderName, const std::vector<ArchiveMember>& members, QSize size)
        : Folder(std::filesystem::temp_directory_path() / folderName),
          Form(State, Messages, Choices, PrepareFolder(Folder)),
          ArchivePath((Folder / "PANZER2.DAT").string()) {
        const std::vector<std::uint8_t> bytes = BuildArchiveBytes(members);
        FILE* file = std::fopen(ArchivePath.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        Form.form2().OpenFromCommandLine(ArchivePath);
        Form.resize(size);
        Form.show();
        Settle();
        Form.controls().List1->blockSignals(true);
        Form.controls().List1->setCurrentRow(0);
        Form.controls().List1->blockSignals(false);
    }
    ~MainWindowFixture() { std::filesystem::remove_all(Folder); }

    static gui::ShellSettings PrepareFolder(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return {folder.string(), folder.string(), {"/"}, ""};  // no recent archives kept
    }
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

// The benchmarks' main: the figures are for the offscreen platform, whatever display there may be.
inline int RunWindowBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quilmark
