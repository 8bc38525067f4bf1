#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "colloquy/Controller.h"
#include "colloquy/IColloquyHost.h"
#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

// The dialogue-tree screen base: it hosts one dialogue runner and shows the runner's text nodes
// as popups, the popup kind named by the node's voice. Answers come back through getEvent (from
// the popup's close) and run the tree on; a set node on "event" becomes the screen's own UI
// event "colloquy" with the value as data. Subclasses supply the layout and act on the events.
class ColloquyState : public VEXILState, public colloquy::IColloquyHost {
  VELLUM_CLASS(ColloquyState)
 public:
  // A node's localised text read line by line: "key:value" lines, split at the first ":",
  // neither side trimmed; "title", "body" and "selected" (later lines win), any other key one
  // choice in line order.
  struct NodeText {
    std::string title;
    std::string body;
    std::string selected;
    std::vector<std::pair<std::string, std::string>> choices;
  };
  static NodeText readNodeText(const std::string& text);
  // The locale table the nodes' texts are read from.
  static constexpr const char* TEXTS = "mods";
  // Why showTextNode could not show the node as its project means it ("" when it can): a key
  // the table lacks (the dialog came up with no title, question or choice) or a voice naming
  // no dialog. Judged where the locale tables are read.
  static std::string textNodeDamage(const colloquy::TreeNodeText& node);

  // Makes the runner from the project asset (read under the project cap; a missing asset or a
  // text that is no JSON is the system's error naming it, and no runner is made); when a
  // runner exists already only its variables are set.
  virtual void initColloquy(const std::string& assetId,
                            const vellum::core::Ref<vellum::core::DynamicMap>& variables);
  virtual void refreshColloquy(const vellum::core::Ref<vellum::core::DynamicMap>& variables);
  virtual void runColloquy(const std::string& treeName);
  // Sets the progress popup's bar and texts when one is open; nothing otherwise.
  virtual void updateProgress(const std::string& text, int32_t done, int32_t total,
                              double fraction);
  // Closes the progress popup when one is open, then lets the runner run on.
  virtual void finishProgress();
  virtual std::string fixTitleString(const std::string& nodeName, const std::string& title);
  virtual std::string fixBodyString(const std::string& nodeName, const std::string& body);
  void showTextNode(const vellum::core::Ref<colloquy::TreeNodeText>& node) override;
  // Leaves the run paused.
  void showCustomNode(const vellum::core::Ref<colloquy::ColloquyTreeNode>& node) override;
  // Closes the open popup and moves the tree on.
  virtual void proceed();
  void onSetVariable(colloquy::VariableState state, const std::string& name,
                     const vellum::core::Dynamic& value) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // A popup that comes up gets the menu actions, so a pad's select answers it.
  void resetSubState() override;

  // The runner; none until the first initColloquy.
  vellum::core::Ref<colloquy::Controller> mc;
  // The variable the next typed text goes to, named by an "input_text" node's first choice.
  std::string tempVarName;
  // Set when the player cancels a progress popup; cleared when a node shows.
  bool progressCanceled = false;

 protected:
  // The runner, or the system's error when there is none.
  colloquy::Controller& runner();
  // Runs the tree on. A run asked for while the runner is running (from the handler of a set
  // node's event that finished at once) is held and done when that run returns: the runner
  // still stands on the set node, so running it from inside would start that node again.
  colloquy::TreeState runOn();
  // The popup on screen, or the one that takes its place at the next sub-state switch.
  vellum::core::Ref<kite::KtSubState> shownPopup() const;

 private:
  int32_t _runDepth = 0;
  int32_t _runsHeld = 0;
};

}  // namespace com::corvanta::vexil
