#include "form/Password.h"

TPassword::TPassword(std::string& typed) : text_(typed) { WipeText(typed); }

TPassword::~TPassword() { WipeText(text_); }

// A short string lives in the object itself, so moving it would copy its characters and leave
// them behind: the other's are wiped.
TPassword::TPassword(TPassword&& other) noexcept : text_(other.text_) { WipeText(other.text_); }

TPassword& TPassword::operator=(TPassword&& other) noexcept
{
    if (this != &other) {
        WipeText(text_);
        text_ = other.text_;
        WipeText(other.text_);
    }
    return *this;
}
