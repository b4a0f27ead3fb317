function expect_error (call, identifier, message)
% EXPECT_ERROR  Assert that call() raises an error with this identifier and message.
  try
    call ();
  catch err
    assert (err.identifier, identifier);
    assert (err.message, message);
    return;
  end
  error ('expect_error:noError', 'expected the error "%s", but the call succeeded', message);
end
