#include "loom/ui/FileDialog.h"

#include <gtest/gtest.h>

namespace loom::ui {
namespace {

struct Answers {
  std::vector<std::string> selected;
  int cancelled = 0;
};

vellum::core::Ref<FileDialog> dialog(Answers& answers) {
  auto d = vellum::core::make<FileDialog>();
  d->onSelect.add([&answers](const std::string& path) { answers.selected.push_back(path); });
  d->onCancel.add([&answers] { ++answers.cancelled; });
  return d;
}

TEST(FileDialogTest, TheDefaultChooserCancels) {
  Answers answers;
  EXPECT_TRUE(dialog(answers)->open("zip,*"));
  EXPECT_TRUE(answers.selected.empty());
  EXPECT_EQ(answers.cancelled, 1);
}

TEST(FileDialogTest, AChooserAnswersWithAPathOrACancel) {
  std::vector<std::string> asked;
  std::optional<std::string> answer = "/tmp/mod.zip";
  FileDialog::setChooser([&](FileDialogType type, const std::string& filter,
                             const std::string& start, const std::string& title) {
    asked.push_back(std::to_string(static_cast<int>(type)) + "|" + filter + "|" + start + "|" +
                    title);
    return answer;
  });
  Answers answers;
  auto d = dialog(answers);
  d->browse(FileDialogType::OPEN_DIRECTORY, "", "/home", "Pick");
  answer.reset();
  d->open("zip,*");
  FileDialog::setChooser(nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"2||/home|Pick", "0|zip,*||"}));
  EXPECT_EQ(answers.selected, (std::vector<std::string>{"/tmp/mod.zip"}));
  EXPECT_EQ(answers.cancelled, 1);
}

}  // namespace
}  // namespace loom::ui
