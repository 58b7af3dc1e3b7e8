/*
 * Lays out two buttons at the right end of a raised strip, taking their captions, object names and
 * tooltips from the shared button table. Their clicks leave as the strip's own signals, so the
 * owner does the saving and copying.
 */
#include "platform/qt/result_actions.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/qt/qt_conversions.h"
#include "taldrift/ui_table.h"

namespace taldrift {

ResultActions::ResultActions(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ResultActions"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  const auto make = [this](FileButton id) {
    const FileButtonRow& row = FileButtonOf(id);
    auto* button = new QPushButton(ToQString(row.caption), this);
    button->setObjectName(ToQString(row.name));
    button->setToolTip(ToQString(row.tooltip));
    return button;
  };
  save_ = make(FileButton::Save);
  copy_ = make(FileButton::Copy);
  for (QPushButton* b : {save_, copy_}) {
    // Without a focus policy, neither a click nor Tab takes the keyboard focus from the widget
    // that has it.
    b->setFocusPolicy(Qt::NoFocus);
    // A caption such as "Save..." is announced as "Save".
    b->setAccessibleName(b->text().remove(QStringLiteral("...")));
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addStretch(1);
  layout->addWidget(save_);
  layout->addWidget(copy_);
  connect(save_, &QPushButton::clicked, this, &ResultActions::SaveRequested);
  connect(copy_, &QPushButton::clicked, this, &ResultActions::CopyRequested);
}

void ResultActions::SetSaveShown(bool shown) {
  if (save_->isHidden() == shown) save_->setVisible(shown);
}

void ResultActions::SetCopyEnabled(bool enabled) {
  if (copy_->isEnabled() != enabled) copy_->setEnabled(enabled);
}

}  // namespace taldrift
