#pragma once
// The hidden units on the main window's holder page (page 9) that the pages
// of both registers share.
class MainFrame;
class QLabel;

// The hidden holder 评语与简历 on page 9 (the term comment of the child or
// the resume of the teacher shown); made on first use.
QLabel *CommentAndResumeHolder(MainFrame *window);
