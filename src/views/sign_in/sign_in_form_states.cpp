/*
 * Holds the sign-in form's layout as a table with one row per state, so that the form switches
 * state by reading data instead of branching. The form hides the blocks a row leaves out and gives
 * them no space.
 */
#include "views/sign_in/sign_in_form_states.h"

namespace corvane {

const SignInFormState& signInFormState(SignInFormPage page) {
    using B = SignInBlock;
    // Rows are found by position, so they must stand in the order of SignInFormPage:
    // forgotPassword has the value 2 and gets the third row. The table is built on the first call
    // and lives until the program ends, so the returned reference stays valid.
    static const SignInFormState states[] = {
        // createAccount
        {{{B::consent, 0},
          {B::names, 20},
          {B::email, 8},
          {B::emailError, 4},
          {B::password, 8},
          {B::passwordError, 4},
          {B::buttons, 16}},
         QString(),
         QStringLiteral("Password"),
         {QStringLiteral("I Have An Account Already"), QStringLiteral("Create Account")}},
        // signIn
        {{{B::email, 0}, {B::emailError, 4}, {B::password, 8}, {B::passwordError, 4}, {B::buttons, 16}},
         QString(),
         QStringLiteral("Password"),
         {QStringLiteral("Reset Password"), QStringLiteral("Create Account"), QStringLiteral("Sign In")}},
        // forgotPassword: no error line under the e-mail here
        {{{B::email, 0}, {B::buttons, 16}},
         QString(),
         QStringLiteral("Password"),
         {QStringLiteral("Back"), QStringLiteral("Reset Password")}},
        // confirmEmail: the code field has no placeholder
        {{{B::confirmEmailText, 0}, {B::code, 16}, {B::codeError, 4}, {B::buttons, 16}},
         QString(),
         QStringLiteral("Password"),
         {QStringLiteral("Back"), QStringLiteral("Verify Email")}},
        // confirmPasswordReset
        {{{B::confirmResetText, 0},
          {B::code, 16},
          {B::codeError, 4},
          {B::password, 8},
          {B::passwordError, 4},
          {B::buttons, 16}},
         QStringLiteral("Verification code"),
         QStringLiteral("New password"),
         {QStringLiteral("Back"), QStringLiteral("Sign In")}},
    };
    // page must be one of the enumerators, and a new one needs its row above.
    return states[static_cast<int>(page)];
}

} // namespace corvane
