// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

namespace forms {

class QuestionPage;

// The question pages as the frame and the result window reach them, without knowing who holds
// them: every call looks the page up anew, so a page that is gone is created again (not loaded;
// its next use loads it), as every use of a window does.
class QuestionPages
{
public:
    virtual ~QuestionPages() = default;

    // Page 1 (`Form2`) or page 2 (`Form3`).
    virtual QuestionPage &page(int number) = 0;
};

} // namespace forms
