#pragma once

#include <QFocusEvent>
#include <QWidget>

// A control that paints its own focus mark: drawn again as the keyboard focus
// comes and goes, so the mark never stays on a control that lost it.
template <class Base> class FocusDrawn : public Base {
  public:
    using Base::Base;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        this->update();
        Base::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        this->update();
        Base::focusOutEvent(event);
    }
};
