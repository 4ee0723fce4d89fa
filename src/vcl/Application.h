#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Form.h"

namespace vcl {

// The application object: title, the forms in creation order (the first is the main form),
// the message loop, minimise/restore, and the standard error box.
class TApplication : public TFormOwner {
 public:
  void SetTitle(const std::string& title);
  const std::string& Title() const;

  // Creates a form and keeps it until DestroyForms; the first form created is the main form.
  template <typename Form, typename... Args>
  void CreateForm(Form*& instance, Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    instance = form.get();
    Adopt(std::move(form));
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form as the start command asks (3 maximised, 7 minimised, else normal),
  // then dispatches messages until Terminate or a quit request.
  void Run();
  bool IsMainForm(const TForm& form) const override { return &form == mainForm_; }
  void Terminate() override;
  // Destroys the forms in the reverse order of their creation.
  void DestroyForms();

  void Minimize() override;
  void Restore();
  std::function<void()> OnMinimize;
  std::function<void()> OnRestore;

  // The standard error box: title as caption, error icon, the message with a full stop added
  // when its last character sorts after ".".
  void ShowException(const std::exception& error);
  // A box the user sees also while the program is in the tray (see PlaceMessageBox), owned by
  // owner or else the main form; the caption is the title unless given.
  int ShowMessageBox(const std::string& text, UINT flags = MB_OK, HWND owner = nullptr,
                     const std::string& caption = {});
  // How many of those boxes are open now: each runs a message loop of its own, in which an
  // ending may arrive.
  int OpenMessageBoxes() const { return openMessageBoxes_; }

 private:
  void Adopt(std::unique_ptr<TForm> form);
  bool PreTranslate(MSG& msg);

  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int openMessageBoxes_ = 0;
};

TApplication& Application();

// The full path of the running program's file.
std::string ProgramPath();

}  // namespace vcl
