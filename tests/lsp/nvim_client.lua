-- Neovim 0.7's own client against `qvdict lsp`, as a user's init.lua would
-- start it: open the file, wait for the diagnostics, take the first code
-- action (the best suggestion) for the first marked word, add the second
-- marked word to the personal list, and see both marks go. Everything seen
-- is written to the report file, one line each.
local qvdict, dict, file, report = unpack(_G.qv_args)
local out = {}
local function note(line) table.insert(out, line) end
local function finish(code)
  local f = io.open(report, 'w')
  f:write(table.concat(out, '\n') .. '\n')
  f:close()
  vim.cmd(code == 0 and 'qall!' or 'cquit! ' .. code)
end

vim.cmd('edit ' .. vim.fn.fnameescape(file))
local buf = vim.api.nvim_get_current_buf()
local client_id = vim.lsp.start_client({
  name = 'qvdict',
  cmd = { qvdict, 'lsp' },
  init_options = { dictionary = dict },
  root_dir = vim.fn.fnamemodify(file, ':h'),
})
vim.lsp.buf_attach_client(buf, client_id)

local function marks()
  local words = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    local line = vim.api.nvim_buf_get_lines(buf, d.lnum, d.lnum + 1, false)[1]
    table.insert(words, string.sub(line, d.col + 1, d.end_col))
  end
  return words
end

if not vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20) then
  note('no diagnostics')
  finish(2)
end
for _, w in ipairs(marks()) do note('MARK ' .. w) end

local first = vim.diagnostic.get(buf)[1]
local params = {
  textDocument = { uri = vim.uri_from_bufnr(buf) },
  range = { start = { line = first.lnum, character = first.col }, ['end'] = { line = first.lnum, character = first.col } },
  context = { diagnostics = {} },
}
local answers = vim.lsp.buf_request_sync(buf, 'textDocument/codeAction', params, 10000)
local actions = answers and answers[client_id] and answers[client_id].result or {}
for _, a in ipairs(actions) do note('ACTION ' .. a.title) end
if #actions == 0 then finish(3) end
local count = #vim.diagnostic.get(buf)
vim.lsp.util.apply_workspace_edit(actions[1].edit, 'utf-16')
-- The client tells the server of its own edit; the mark of the word goes.
vim.wait(10000, function() return #vim.diagnostic.get(buf) < count end, 20)
for _, w in ipairs(marks()) do note('AFTER-EDIT ' .. w) end

-- The add-to-list action of the word now marked first, run as the client runs a command.
local next_mark = vim.diagnostic.get(buf)[1]
params.range = { start = { line = next_mark.lnum, character = next_mark.col }, ['end'] = { line = next_mark.lnum, character = next_mark.col } }
answers = vim.lsp.buf_request_sync(buf, 'textDocument/codeAction', params, 10000)
actions = answers and answers[client_id] and answers[client_id].result or {}
for _, a in ipairs(actions) do
  if a.command and a.command.command == 'qvdict.addWord' then
    note('COMMAND ' .. a.title)
    vim.lsp.buf_request_sync(buf, 'workspace/executeCommand', a.command, 10000)
    break
  end
end
local before = #vim.diagnostic.get(buf)
vim.wait(10000, function() return #vim.diagnostic.get(buf) < before end, 20)
for _, w in ipairs(marks()) do note('AFTER-ADD ' .. w) end
note('TEXT ' .. table.concat(vim.api.nvim_buf_get_lines(buf, 0, -1, false), '\\n'))
finish(0)
