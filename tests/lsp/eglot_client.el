;;; Emacs 28's eglot against `qvdict lsp', as a user's init file would set
;;; it up: the marks flymake shows, the first code action (the best
;;; suggestion) applied, the add-to-list action of the next word run, and
;;; the marks after each. What is seen goes to the report file, a line each.
;; -Q starts without the packages Debian installs; a user's Emacs has them.
(require 'package)
(add-to-list 'package-directory-list "/usr/share/emacs/site-lisp/elpa")
(package-initialize)
(require 'eglot)
(require 'flymake)
(require 'cl-lib)
(defvar qv-qvdict (getenv "QV_QVDICT"))
(defvar qv-dict (getenv "QV_DICT"))
(defvar qv-file (getenv "QV_FILE"))
(defvar qv-report (getenv "QV_REPORT"))
(defvar qv-lines nil)
(defun qv-note (line) (push line qv-lines))
(defun qv-finish (code)
  (with-temp-file qv-report (insert (mapconcat #'identity (reverse qv-lines) "\n") "\n"))
  (kill-emacs code))
(defun qv-wait (predicate)
  (let ((tries 0))
    (while (and (not (funcall predicate)) (< tries 200))
      (setq tries (1+ tries))
      (accept-process-output nil 0.05))
    (funcall predicate)))
(defun qv-marks ()
  (mapcar (lambda (d) (buffer-substring-no-properties (flymake-diagnostic-beg d) (flymake-diagnostic-end d)))
          (sort (flymake-diagnostics) (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b))))))

;; The settings the README gives.
(add-to-list 'eglot-server-programs
             `(text-mode . (,qv-qvdict "lsp" :initializationOptions (:dictionary ,qv-dict))))

(find-file qv-file)
(text-mode)
(condition-case err
    (eglot '(text-mode) (or (project-current) (cons 'transient default-directory))
           'eglot-lsp-server (cdr (assoc 'text-mode eglot-server-programs)) "plaintext")
  (error (qv-note (format "NO SERVER %S" err)) (qv-finish 2)))
(flymake-start)
(unless (qv-wait (lambda () (flymake-diagnostics))) (qv-note "NO DIAGNOSTICS") (qv-finish 3))
(dolist (w (qv-marks)) (qv-note (concat "MARK " w)))

(defun qv-actions-at-first-mark ()
  (let ((first (car (sort (flymake-diagnostics)
                          (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b)))))))
    (eglot-code-actions (flymake-diagnostic-beg first) (flymake-diagnostic-beg first))))

(let* ((actions (qv-actions-at-first-mark))
       (count (length (flymake-diagnostics))))
  (dolist (a actions) (qv-note (concat "ACTION " (plist-get a :title))))
  (eglot--apply-workspace-edit (plist-get (car actions) :edit))
  ;; eglot tells the server of changes from an idle timer, which a batch
  ;; Emacs never runs: the same call, made here.
  (eglot--signal-textDocument/didChange)
  (qv-wait (lambda () (< (length (flymake-diagnostics)) count))))
(dolist (w (qv-marks)) (qv-note (concat "AFTER-EDIT " w)))

(let* ((actions (qv-actions-at-first-mark))
       (count (length (flymake-diagnostics)))
       (add (cl-find-if (lambda (a) (equal (plist-get (plist-get a :command) :command) "qvdict.addWord")) actions)))
  (qv-note (concat "COMMAND " (plist-get add :title)))
  (let ((command (plist-get add :command)))
    (eglot-execute-command (eglot--current-server-or-lose) (intern (plist-get command :command))
                           (plist-get command :arguments)))
  (qv-wait (lambda () (< (length (flymake-diagnostics)) count))))
(dolist (w (qv-marks)) (qv-note (concat "AFTER-ADD " w)))
(qv-note (concat "TEXT " (replace-regexp-in-string "\n" "\\\\n" (buffer-substring-no-properties (point-min) (point-max)))))
(qv-finish 0)
