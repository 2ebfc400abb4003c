#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace corvane {

// The states of the e-mail sign-in form.
enum class SignInFormPage { createAccount, signIn, forgotPassword, confirmEmail, confirmPasswordReset };

// The form's blocks in the one order they stand in whenever they are shown, which is also Tab's.
enum class SignInBlock {
    consent,
    names, // "First name" and "Last name", each with its error line
    confirmEmailText,
    confirmResetText,
    code,
    codeError,
    email,
    emailError,
    password,
    passwordError,
    buttons,
};

// What one state shows: its blocks top to bottom with the space above each, the placeholders of
// the fields whose label changes, and its buttons left to right (the right-most is the default).
struct SignInFormState {
    struct Block {
        SignInBlock block;
        int spaceAbove;
    };
    std::vector<Block> blocks;
    QString codePlaceholder;
    QString passwordPlaceholder;
    QStringList buttons;
};

const SignInFormState& signInFormState(SignInFormPage page);

} // namespace corvane
