-- Linhas de um banco novo, além da versão e do usuário administrador.
-- Empresa provisória: enquanto for a única empresa do usuário e se chamar EMPRESA TESTE, a
-- seleção de empresa abre o cadastro dela para ser completado.
INSERT INTO EMPRESA (COD_EMP, RAZAO_EMP, TIPO_EMP, TIPO_CARGA_BALANCA, MOSTRAR_SITCLI_PREVENDA,
    CADASTRAR_CLIENTE_SEM_CPF, PERFIL_EFD, TIPO_ATIVIDADE_EFD, VERSAO_EFD)
VALUES (1, 'EMPRESA TESTE', 0, 0, 'S', 'S', 'C', 1, 0);

INSERT INTO PARAMETROS (COD_EMP) VALUES (1);

-- Valores iniciais do cadastro de empresa: séries 1, numeração zerada (os comandos de emissão
-- ficam desabilitados até a configuração), homologação, impressão em retrato, emissão normal.
-- PASTA_BASE vazia faz o cadastro propor a pasta XMLs da instalação.
INSERT INTO PARAMETROS_CTE (COD_EMP, SERIE, NUMERO_INICIAL, IMPRESSAO, TIPO_EMISSAO, AMBIENTE,
    SALVAR_LOGS, MDFE_SERIE, MDFE_NUMERO, MDFE_HAMBIENTE, MDFE_IMP, CTEOS_SERIE, CTEOS_NUMERO,
    UTILIZA_SEGURO)
VALUES (1, 1, 0, 'R', 0, 1, 'S', 1, 0, 1, 'R', 1, 0, 'N');

INSERT INTO GRUPO_USUARIO (COD_GRUPO, NOME_GRUPO, SUPER_GRUPO) VALUES (1, 'SUPER GRUPO', 'S');
