#include "platform/qt/result_actions.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace taldrift {

ResultActions::ResultActions(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ResultActions"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  save_ = new QPushButton(tr("Save flight..."), this);
  save_->setObjectName(QStringLiteral("SaveFlight"));
  save_->setToolTip(tr("Save this flight to a file that can be handed in (Ctrl+S)"));
  copy_ = new QPushButton(tr("Copy code"), this);
  copy_->setObjectName(QStringLiteral("CopyCode"));
  copy_->setToolTip(tr("Put the result code on the clipboard"));
  for (QPushButton* b : {save_, copy_}) {
    b->setFocusPolicy(Qt::NoFocus);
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
